/*
 * Holds a workbook in memory and writes it out with libxlsxwriter in one go. The setters only fill
 * maps keyed by position, where a later write to the same cell replaces both the value and its
 * type. Salvar then creates the worksheets in the order of their names, applies widths and cells
 * to the first, closes the workbook and commits the output file. An error code from the library
 * becomes an rtl::Exception, which skips the commit.
 */
#include "forms/ExportarExcelPlanilha.h"

#include "rtl/exceptions.h"
#include "rtl/outputfile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace {

// Closes the workbook when an exception leaves Salvar early; workbook_close is also what frees its
// worksheets and formats.
struct FecharWorkbook {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, FecharWorkbook>;

void Verificar(lxw_error erro, const std::string& passo) {
    if (erro != LXW_NO_ERROR) {
        throw rtl::Exception("Erro ao gravar a planilha (" + passo + "): " + lxw_strerror(erro));
    }
}

lxw_datetime ParaLxw(rtl::TDateTime valor) {
    const auto data = rtl::DecodeDate(valor);
    const auto hora = rtl::DecodeTime(valor);
    return lxw_datetime{data.year, data.month,  data.day,
                        hora.hour, hora.minute, hora.second + hora.millisecond / 1000.0};
}

// A value at exactly midnight counts as a date without a time, so it gets the short format.
bool TemHora(rtl::TDateTime valor) {
    return rtl::TimeOf(valor).value != 0.0;
}

// Writes one worksheet's cells; dates take the short date format, with the time when they have
// one.
class EscritorCelulas {
public:
    // Both formats belong to the workbook, so this object must not be used after it is closed.
    EscritorCelulas(lxw_workbook* workbook, lxw_worksheet* sheet) : sheet_(sheet) {
        data_ = workbook_add_format(workbook);
        format_set_num_format(data_, "dd/mm/yyyy");
        dataHora_ = workbook_add_format(workbook);
        format_set_num_format(dataHora_, "dd/mm/yyyy hh:mm:ss");
    }

    void operator()(int linha, int coluna, double valor) const {
        Verificar(worksheet_write_number(sheet_, Linha(linha), Coluna(coluna), valor, nullptr),
                  "número");
    }
    void operator()(int linha, int coluna, rtl::TDateTime valor) const {
        auto lxw = ParaLxw(valor);
        Verificar(worksheet_write_datetime(sheet_, Linha(linha), Coluna(coluna), &lxw,
                                           TemHora(valor) ? dataHora_ : data_),
                  "data");
    }
    void operator()(int linha, int coluna, const std::string& valor) const {
        if (valor.empty()) {
            return;
        }
        Verificar(
            worksheet_write_string(sheet_, Linha(linha), Coluna(coluna), valor.c_str(), nullptr),
            "texto");
    }

private:
    static lxw_row_t Linha(int linha) { return static_cast<lxw_row_t>(linha); }
    static lxw_col_t Coluna(int coluna) { return static_cast<lxw_col_t>(coluna); }

    lxw_worksheet* sheet_;
    lxw_format* data_ = nullptr;
    lxw_format* dataHora_ = nullptr;
};

} // namespace

TPlanilhaXLS::TPlanilhaXLS() : nomes_{"Sheet1"} {}

void TPlanilhaXLS::AdicionarPlanilha() {
    // With "Sheet1" and "Sheet3" present the count gives 3, which is taken, so the loop goes on to
    // "Sheet4".
    auto numero = nomes_.size() + 1;
    auto nome = "Sheet" + std::to_string(numero);
    while (std::find(nomes_.begin(), nomes_.end(), nome) != nomes_.end()) {
        nome = "Sheet" + std::to_string(++numero);
    }
    nomes_.push_back(std::move(nome));
}

void TPlanilhaXLS::NomearPlanilha(int indice, std::string nome) {
    // at() throws std::out_of_range for a bad index, a negative one included, since the cast turns
    // it into a huge value. The name itself is checked only in Salvar, where the library rejects
    // invalid or duplicate ones.
    nomes_.at(static_cast<std::size_t>(indice)) = std::move(nome);
}

void TPlanilhaXLS::LimparPrimeira() {
    celulas_.clear();
    larguras_.clear();
}

void TPlanilhaXLS::Numero(int linha, int coluna, double valor) {
    celulas_[{linha, coluna}] = valor;
}

void TPlanilhaXLS::Data(int linha, int coluna, rtl::TDateTime valor) {
    celulas_[{linha, coluna}] = valor;
}

void TPlanilhaXLS::Texto(int linha, int coluna, std::string valor) {
    celulas_[{linha, coluna}] = std::move(valor);
}

double TPlanilhaXLS::LarguraColuna(int coluna) const {
    const auto found = larguras_.find(coluna);
    return found == larguras_.end() ? kLarguraPadrao : found->second;
}

void TPlanilhaXLS::DefinirLarguraColuna(int coluna, double largura) {
    larguras_[coluna] = largura;
}

void TPlanilhaXLS::Salvar(const std::filesystem::path& caminho) const {
    rtl::OutputFile arquivo(caminho.string());
    {
        Workbook workbook(workbook_new(arquivo.WritingPath().c_str()));
        if (!workbook) {
            throw rtl::Exception("Erro ao criar a planilha \"" + caminho.string() + "\"");
        }
        std::vector<lxw_worksheet*> sheets;
        for (const auto& nome : nomes_) {
            auto* sheet = workbook_add_worksheet(workbook.get(), nome.c_str());
            if (sheet == nullptr) {
                throw rtl::Exception("Nome de planilha inválido: \"" + nome + "\"");
            }
            sheets.push_back(sheet);
        }
        for (const auto& [coluna, largura] : larguras_) {
            const auto col = static_cast<lxw_col_t>(coluna);
            // front() is valid because the constructor puts in one name and no method removes any.
            Verificar(worksheet_set_column(sheets.front(), col, col, largura, nullptr), "coluna");
        }
        const EscritorCelulas escrever(workbook.get(), sheets.front());
        for (const auto& [posicao, valor] : celulas_) {
            std::visit([&](const auto& v) { escrever(posicao.first, posicao.second, v); }, valor);
        }
        // release() comes first because workbook_close frees the workbook even when it fails; left
        // with the pointer, the deleter would close it a second time.
        Verificar(workbook_close(workbook.release()), "gravação");
    }
    // Must follow the close, since closing is what writes the xlsx contents to WritingPath.
    arquivo.Commit();
}
