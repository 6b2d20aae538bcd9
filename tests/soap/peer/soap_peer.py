#!/usr/bin/python3
"""A SOAP peer for the binding tests, written with spyne: a few operations of the freight and
insurance services, as their providers would answer them. It listens on 127.0.0.1, on the port
given (0: any free port), and prints "PORT <n>" on standard output once it accepts calls.

Each unit is mounted at /<unit> (/WSMDFe, /WSCargas, /WSNFe, /U_AverbacaoSeguroATM); /texto
answers plain text.
"""

import sys
import warnings
from datetime import datetime, timedelta, timezone
from decimal import Decimal
from wsgiref.simple_server import WSGIRequestHandler, make_server

warnings.simplefilter("ignore", DeprecationWarning)

from spyne import (Application, Array, Boolean, ComplexModel, DateTime, Fault,  # noqa: E402
                   Int, Integer, Long, ServiceBase, Unicode, rpc)
from spyne.model.primitive import Decimal as XsDecimal  # noqa: E402
from spyne.protocol.soap import Soap11  # noqa: E402
from spyne.server.wsgi import WsgiApplication  # noqa: E402
from spyne.util.wsgi_wrapper import WsgiMounter  # noqa: E402

SERVICE_NS = "http://tempuri.org/"
DC = "http://schemas.datacontract.org/2004/07/"
SGT = DC + "SGT.WebService"
ARRAYS = "http://schemas.microsoft.com/2003/10/Serialization/Arrays"


def contract(ns, name, fields):
    """A data contract: the type `name` of namespace `ns`, its fields in order."""
    return type(name, (ComplexModel,), {"__namespace__": ns, "_type_info": fields})


def array_of(item, ns, name):
    """ArrayOf<Item>: the items are read by position, whatever their element names."""
    return Array(item, type_name=name)


# Embarcador.Pessoas: a carrier with its bank data (nested contracts and an accented enumeration
# value, which travels as text).
PESSOAS = DC + "Dominio.ObjetosDeValor.Embarcador.Pessoas"
Banco = contract(PESSOAS, "Banco", [("CodigoBanco", Unicode), ("NomeBanco", Unicode)])
DadosBancarios = contract(PESSOAS, "DadosBancarios", [
    ("Agencia", Unicode), ("Banco", Banco), ("NumeroConta", Unicode), ("TipoContaBanco", Unicode)])
Empresa = contract(PESSOAS, "Empresa", [
    ("Atividade", Integer), ("CNPJ", Unicode), ("DadosBancarios", DadosBancarios),
    ("RazaoSocial", Unicode), ("SimplesNacional", Boolean)])

ArrayOfstring = array_of(Unicode, ARRAYS, "ArrayOfstring")
ArrayOfint = array_of(Int, ARRAYS, "ArrayOfint")

MDFE_NS = DC + "Dominio.ObjetosDeValor.WebService.MDFe"
MDFe = contract(MDFE_NS, "MDFe", [
    ("Chave", Unicode), ("ChavesDeCTe", ArrayOfstring), ("DataAutorizacao", DateTime),
    ("Numero", Integer), ("Protocolo", Integer), ("ProtocolosDeCTe", ArrayOfint),
    ("Serie", Integer), ("StatusMDFe", Unicode), ("TransportadoraEmitente", Empresa),
    ("UFDestino", Unicode), ("UFOrigem", Unicode)])
ArrayOfMDFe = array_of(MDFe, MDFE_NS, "ArrayOfMDFe")
PaginacaoOfMDFe = contract(SGT, "PaginacaoOfMDFeUBGeyIFJ", [
    ("Itens", ArrayOfMDFe), ("NumeroTotalDeRegistro", Integer)])


def envelope(name, objeto):
    return contract(SGT, name, [
        ("CodigoMensagem", Integer), ("DataRetorno", Unicode), ("Mensagem", Unicode),
        ("Objeto", objeto), ("Status", Boolean)])


RetornoOfPaginacaoOfMDFe = envelope("RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", PaginacaoOfMDFe)
RetornoOfboolean = envelope("RetornoOfboolean", Boolean)

PEDIDO_NS = DC + "Dominio.ObjetosDeValor.Embarcador.Pedido"
Componente = contract(PEDIDO_NS, "RateioFreteProdutoComponentes", [
    ("CodigoIntegracaoComponente", Unicode), ("DescricaoComponente", Unicode),
    ("ValorRateadoComponete", XsDecimal)])
ArrayOfComponente = array_of(Componente, PEDIDO_NS, "ArrayOfRateioFreteProdutoComponentes")
Rateio = contract(PEDIDO_NS, "RateioFreteProduto", [
    ("ChaveNFe", Unicode), ("ListaRateioComponentes", ArrayOfComponente),
    ("NumeroCarga", Unicode), ("ValorRateado", XsDecimal), ("ValorRateadoFreteLiquido", XsDecimal),
    ("ValorRateadoICMS", XsDecimal), ("ValorRateadoValePedagio", XsDecimal)])
ArrayOfRateio = array_of(Rateio, PEDIDO_NS, "ArrayOfRateioFreteProduto")
RetornoOfRateio = envelope("RetornoOfArrayOfRateioFreteProdutoknUzgH84", ArrayOfRateio)
Protocolos = contract(DC + "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", [
    ("protocoloIntegracaoCarga", Integer), ("protocoloIntegracaoPedido", Integer)])

BRT = timezone(timedelta(hours=-3))


class MDFeService(ServiceBase):
    @rpc(Integer, Unicode, Integer, Integer, _returns=RetornoOfPaginacaoOfMDFe,
         _in_variable_names={}, _out_variable_name="BuscarMDFesResult")
    def BuscarMDFes(ctx, protocoloIntegracaoCarga, tipoDocumentoRetorno, inicio, limite):
        itens = []
        for n in range(limite or 0):
            carrier = None
            if n == 0:
                carrier = Empresa(
                    Atividade=3, CNPJ="12345678000199", RazaoSocial="Transportes Ipê Ltda",
                    SimplesNacional=False,
                    DadosBancarios=DadosBancarios(
                        Agencia="0001", NumeroConta="98765-4", TipoContaBanco="Poupança",
                        Banco=Banco(CodigoBanco="237", NomeBanco="Banco Ação")))
            itens.append(MDFe(
                Chave="MDFE-%d-%d" % (protocoloIntegracaoCarga, inicio + n),
                ChavesDeCTe=["CTE-A-%d" % n, "CTE-B-%d" % n],
                DataAutorizacao=datetime(2024, 3, 1, 8, 30, 15, 250000, tzinfo=BRT),
                Numero=inicio + n, Protocolo=protocoloIntegracaoCarga,
                ProtocolosDeCTe=[n, -n, 2147483647], Serie=1,
                StatusMDFe="Autorizado" if n == 0 else "Encerrado",
                TransportadoraEmitente=carrier, UFDestino="SC", UFOrigem="SP"))
        pagina = PaginacaoOfMDFe(Itens=itens, NumeroTotalDeRegistro=len(itens) + 40)
        return RetornoOfPaginacaoOfMDFe(
            CodigoMensagem=200, DataRetorno="01/03/2024 08:30:15",
            Mensagem="tipo=%s" % tipoDocumentoRetorno, Objeto=pagina, Status=True)

    @rpc(Unicode, Unicode, Unicode, DateTime, Unicode, Unicode, _returns=RetornoOfboolean,
         _out_variable_name="AtualizarSituacaoMDFeAquaviarioResult")
    def AtualizarSituacaoMDFeAquaviario(ctx, chaveMDFe, statusMDFe, protocolo, dataEvento,
                                        mensagemRetornoSefaz, motivo):
        evento = "sem data" if dataEvento is None else dataEvento.isoformat()
        return RetornoOfboolean(
            CodigoMensagem=200, DataRetorno="", Status=True, Objeto=True,
            Mensagem="|".join([chaveMDFe or "", statusMDFe or "", evento, motivo or ""]))


class CargasService(ServiceBase):
    @rpc(Protocolos, _returns=RetornoOfRateio,
         _out_variable_name="ConsultarRateioFreteProdutosResult")
    def ConsultarRateioFreteProdutos(ctx, protocolo):
        carga = str(protocolo.protocoloIntegracaoCarga)
        componentes = [
            Componente(CodigoIntegracaoComponente="ICMS", DescricaoComponente="Imposto",
                       ValorRateadoComponete=Decimal("0.000001")),
            Componente(CodigoIntegracaoComponente="PED", DescricaoComponente="Pedágio",
                       ValorRateadoComponete=Decimal("-17.50"))]
        rateios = [
            Rateio(ChaveNFe="NFE-1", NumeroCarga=carga, ListaRateioComponentes=componentes,
                   ValorRateado=Decimal("12345678901234567890.123456789"),
                   ValorRateadoFreteLiquido=Decimal("-0.010"),
                   ValorRateadoICMS=Decimal("0"), ValorRateadoValePedagio=None),
            Rateio(ChaveNFe="NFE-2", NumeroCarga=carga, ListaRateioComponentes=[],
                   ValorRateado=Decimal("1.5"))]
        return RetornoOfRateio(CodigoMensagem=200, DataRetorno="", Mensagem="",
                               Objeto=rateios, Status=True)

    @rpc(Unicode, Unicode, XsDecimal, XsDecimal, _returns=RetornoOfboolean,
         _out_variable_name="CriarFaixaTemperaturaResult")
    def CriarFaixaTemperatura(ctx, codigoIntegracao, descricao, faixaInicial, faixaFinal):
        def text(value):
            return "ausente" if value is None else str(value)
        return RetornoOfboolean(
            CodigoMensagem=200, DataRetorno="", Status=True, Objeto=faixaInicial is not None,
            Mensagem="|".join([codigoIntegracao or "", descricao or "", text(faixaInicial),
                               text(faixaFinal)]))


class NFeService(ServiceBase):
    @rpc(Integer, _returns=RetornoOfboolean, _out_variable_name="SolicitarNotasFiscaisResult")
    def SolicitarNotasFiscais(ctx, protocoloCarga):
        if not protocoloCarga:
            raise Fault(faultcode="Client.CargaInexistente",
                        faultstring="A carga %s não existe" % protocoloCarga)
        return RetornoOfboolean(CodigoMensagem=200, DataRetorno="", Mensagem="",
                                Objeto=True, Status=True)


class ATMService(ServiceBase):
    @rpc(Unicode, Unicode, Unicode, Unicode, _returns=Unicode,
         _out_variable_name="averbaCTeResult")
    def averbaCTe(ctx, usuario, senha, codatm, xmlCTe):
        if senha != "s3nh@":
            raise Fault(faultcode="Client.Senha", faultstring="Usuário ou senha inválidos")
        return "Averbação de %s (%s): %s" % (usuario, codatm, xmlCTe)


class Latin1Soap11(Soap11):
    """The insurance provider answers in ISO-8859-1, and says so in the content type."""
    mime_type = "text/xml; charset=ISO-8859-1"


def application(service, tns, protocol):
    return WsgiApplication(Application(
        [service], tns=tns, name=service.__name__, in_protocol=protocol("soft"),
        out_protocol=protocol(None)))


def soap11(validator):
    return Soap11(validator=validator)


def latin1(validator):
    return Latin1Soap11(validator=validator, encoding="ISO-8859-1")


class QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    mounter = WsgiMounter({
        "WSMDFe": application(MDFeService, SERVICE_NS, soap11),
        "WSCargas": application(CargasService, SERVICE_NS, soap11),
        "WSNFe": application(NFeService, SERVICE_NS, soap11),
        "U_AverbacaoSeguroATM": application(ATMService, "urn:ATMWebSvr", latin1),
    })
    def app(environ, start_response):
        # A front page that is not SOAP, as a misconfigured proxy would answer.
        if environ.get("PATH_INFO", "").startswith("/texto"):
            start_response("200 OK", [("Content-Type", "text/plain; charset=utf-8")])
            return ["Serviço indisponível".encode("utf-8")]
        return mounter(environ, start_response)

    server = make_server("127.0.0.1", port, app, handler_class=QuietHandler)
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
