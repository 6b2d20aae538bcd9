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
-- row for the user nor for PUBLIC places no restriction.
CREATE FUNCTION QORDA.PERMISSAO_EMPRESA(empresa numeric, usuario text DEFAULT NULL)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT CASE
             WHEN empresa IS NULL THEN 0
             WHEN COUNT(*) = 0 THEN 1
             WHEN MAX(CASE WHEN U.CODIGO_EMPRESA = empresa THEN 1 ELSE 0 END) = 1 THEN 1
             ELSE 0
           END
      FROM QORDA.USUARIO_EMPRESA U
     WHERE upper(U.USUARIO::text) IN (upper(trim(COALESCE(usuario::text, session_user::text))), 'PUBLIC');
$$;

-- QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL: the stock balance of a material at the end
-- of a day (warehouse 0: every warehouse of the company).
CREATE FUNCTION QORDA_MAT.PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL(
    empresa numeric, almoxarifado numeric, material numeric, data timestamp)
RETURNS TABLE (PESO numeric, QUANTIDADE numeric) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(CASE M.TIPO_MOVIMENTO WHEN 'E' THEN M.PESO ELSE -M.PESO END), 0),
           COALESCE(SUM(CASE M.TIPO_MOVIMENTO WHEN 'E' THEN M.QUANTIDADE ELSE -M.QUANTIDADE END), 0)
      FROM QORDA_MAT.MOVIMENTO_ESTOQUE M
     WHERE empresa IS NOT NULL AND material IS NOT NULL
       AND M.CODIGO_EMPRESA = empresa AND M.CODIGO_MATERIAL = material
       AND (COALESCE(almoxarifado, 0) = 0 OR M.CODIGO_ALMOXARIFADO = almoxarifado)
       AND (data IS NULL OR M.DATA_MOVIMENTO < date_trunc('day', data) + interval '1 day');
$$;

-- QORDA.PKG_ERRO.MENSAGEM_ERRO(raw [, language]): the user's text for a raw message, from the
-- first pattern of QORDA.MENSAGEM_ERRO found in it (without regard to case), in the session's
-- language (1 Portuguese, 2 Spanish, 3 English: QORDA.MENSAGEM_ERRO_IDIOMA holds the texts of the
-- languages other than the first; a text not translated stays in Portuguese); %s takes the rest
-- of that line.
CREATE FUNCTION QORDA.PKG_ERRO__MENSAGEM_ERRO(raw text, p_idioma numeric DEFAULT 1) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    p record;
    at integer;
    rest text;
BEGIN
    IF raw IS NULL THEN
        RETURN NULL;
    END IF;
    FOR p IN SELECT M.PADRAO, COALESCE(T.MENSAGEM, M.MENSAGEM) AS MENSAGEM
               FROM QORDA.MENSAGEM_ERRO M
               LEFT JOIN QORDA.MENSAGEM_ERRO_IDIOMA T
                 ON T.SEQUENCIA = M.SEQUENCIA AND T.IDIOMA = COALESCE(p_idioma, 1)
              WHERE M.PADRAO IS NOT NULL AND M.PADRAO <> '' ORDER BY M.SEQUENCIA LOOP
        at := strpos(lower(raw), lower(p.PADRAO));
        IF at > 0 THEN
            rest := split_part(replace(substr(raw, at + length(p.PADRAO)), E'\r', E'\n'), E'\n', 1);
            rest := rtrim(ltrim(rest, E' \t'), E' \t.');
            RETURN replace(p.MENSAGEM, '%s', rest);
        END IF;
    END LOOP;
    RETURN raw;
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
