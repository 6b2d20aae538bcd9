-- The server packages the library calls, as functions in their schemas. A schema holds no
-- packages, so PACKAGE.FUNCTION is the function PACKAGE__FUNCTION of the schema. Package state
-- (the session company) lives in the session's settings, as Oracle keeps it per session.

-- QORDA.PKG_QORDA: the session company (NULL until set).
CREATE FUNCTION QORDA.PKG_QORDA__SET_EMPRESA(empresa numeric) RETURNS void LANGUAGE sql AS $$
    SELECT set_config('qorda.empresa', COALESCE(empresa::text, ''), false);
$$;
CREATE FUNCTION QORDA.PKG_QORDA__GET_EMPRESA() RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('qorda.empresa', true), '')::numeric;
$$;

-- QORDA.SET_NLS_PARAMETERS: the client formats numbers and dates itself; the call is recorded.
CREATE FUNCTION QORDA.SET_NLS_PARAMETERS() RETURNS void LANGUAGE sql AS $$
    SELECT set_config('qorda.set_nls_parameters', '1', false);
$$;

-- QORDA.PERMISSAO_EMPRESA(empresa [, usuario]): 1 when the user may work with the company. No
-- row for the user nor for PUBLIC places no restriction. The argument is named with the function:
-- bare, "usuario" would be the table's column of that name.
CREATE FUNCTION QORDA.PERMISSAO_EMPRESA(empresa numeric, usuario text DEFAULT NULL)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT CASE
             WHEN empresa IS NULL THEN 0
             WHEN COUNT(*) = 0 THEN 1
             WHEN MAX(CASE WHEN U.CODIGO_EMPRESA = qorda_oracle.chave_inteira(empresa)
                           THEN 1 ELSE 0 END) = 1 THEN 1
             ELSE 0
           END
      FROM QORDA.USUARIO_EMPRESA U
     WHERE upper(U.USUARIO::text) IN
           (upper(trim(COALESCE(PERMISSAO_EMPRESA.usuario::text, session_user::text))), 'PUBLIC');
$$;

-- QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL: the stock balance of a material at the end
-- of a day (warehouse 0: every warehouse of the company). The keys are compared as integers, so
-- the movements of one material come by their index (a report calls this once per product).
CREATE FUNCTION QORDA_MAT.PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL(
    empresa numeric, almoxarifado numeric, material numeric, data timestamp)
RETURNS TABLE (PESO numeric, QUANTIDADE numeric) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(CASE M.TIPO_MOVIMENTO WHEN 'E' THEN M.PESO ELSE -M.PESO END), 0),
           COALESCE(SUM(CASE M.TIPO_MOVIMENTO WHEN 'E' THEN M.QUANTIDADE ELSE -M.QUANTIDADE END), 0)
      FROM QORDA_MAT.MOVIMENTO_ESTOQUE M
     WHERE empresa IS NOT NULL AND material IS NOT NULL
       AND M.CODIGO_EMPRESA = qorda_oracle.chave_inteira(empresa)
       AND M.CODIGO_MATERIAL = qorda_oracle.chave_inteira(material)
       AND (COALESCE(almoxarifado, 0) = 0
            OR M.CODIGO_ALMOXARIFADO = qorda_oracle.chave_inteira(almoxarifado))
       AND (data IS NULL OR M.DATA_MOVIMENTO < date_trunc('day', data) + interval '1 day');
$$;

-- QORDA.PKG_ERRO.MENSAGEM_ERRO(raw [, language]): the user's text for a raw message, from the
-- patterns of QORDA.MENSAGEM_ERRO and their translations (QORDA.MENSAGEM_ERRO_IDIOMA). The query
-- is the embedded engine's own, written once in database/packages/errortext.sql and put here at
-- build time; PL/pgSQL keeps its plan for the session. It runs with the library's search path
-- whoever calls it (instr is orafce's).
CREATE FUNCTION QORDA.PKG_ERRO__MENSAGEM_ERRO(p_mensagem text, p_idioma numeric DEFAULT 1)
RETURNS text LANGUAGE plpgsql STABLE SET search_path = qorda_oracle, oracle, public, pg_catalog
AS $$
BEGIN
    RETURN (
@ERRORTEXT_QUERY@
    );
END
$$;

-- QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL: pending accounting errors recorded for the user (and
-- marked 2), then marked seen (0).
CREATE FUNCTION QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA() RETURNS void
LANGUAGE sql AS $$
    INSERT INTO QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO
           (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
    SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
      FROM QORDA_FIS.LOG_CONTABILIZACAO WHERE PENDENTE = 1 ORDER BY SEQUENCIAL_LOG;
    UPDATE QORDA_FIS.LOG_CONTABILIZACAO SET PENDENTE = 2 WHERE PENDENTE = 1;
$$;
CREATE FUNCTION QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA() RETURNS void
LANGUAGE sql AS $$
    UPDATE QORDA_FIS.LOG_CONTABILIZACAO SET PENDENTE = 0 WHERE PENDENTE = 2;
$$;
