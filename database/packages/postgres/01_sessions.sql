-- On a server shared by many hosts, the invoice selection (QORDA.CLAUSULA_IN) and the session
-- hand-over rows (QORDA.QORDA_SESSION) belong to the session that wrote them, as a temporary
-- table's rows do. The tables keep every session's rows under a session key; the names the
-- statements use are views showing, changing and deleting only the rows of the calling session.
-- The key (backend process and its start time) is unique over the server's life, so rows a
-- dead session left behind are never seen by another one that gets the same process id.

--
-- Reading pg_stat_activity costs more to plan than the statements that filter by the key take to
-- run, so the key is worked out once per session and kept in the session's setting qorda.sessao.
-- The setting is trusted only when it names the calling process: a value set by hand for another
-- process, or one that went with a rolled back transaction, is worked out again.
CREATE FUNCTION QORDA.SESSAO_CALCULADA() RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
    chave text;
BEGIN
    SELECT pg_backend_pid()::text || '@' || to_char(backend_start, 'YYYYMMDDHH24MISSUS')
      INTO chave FROM pg_catalog.pg_stat_activity WHERE pid = pg_backend_pid();
    PERFORM set_config('qorda.sessao', chave, false);
    RETURN chave;
END
$$;
CREATE FUNCTION QORDA.SESSAO_ATUAL() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN split_part(current_setting('qorda.sessao', true), '@', 1)
                     = pg_backend_pid()::text
                THEN current_setting('qorda.sessao', true)
                ELSE QORDA.SESSAO_CALCULADA() END
$$;

ALTER TABLE QORDA.CLAUSULA_IN RENAME TO CLAUSULA_IN_SESSOES;
ALTER TABLE QORDA.CLAUSULA_IN_SESSOES ADD COLUMN SESSAO text NOT NULL DEFAULT QORDA.SESSAO_ATUAL();
CREATE INDEX IX_CLAUSULA_IN_SESSAO ON QORDA.CLAUSULA_IN_SESSOES (SESSAO, CHAVE);
CREATE VIEW QORDA.CLAUSULA_IN AS
    SELECT CHAVE, NUMERO FROM QORDA.CLAUSULA_IN_SESSOES WHERE SESSAO = QORDA.SESSAO_ATUAL()
    WITH CASCADED CHECK OPTION;

ALTER TABLE QORDA.QORDA_SESSION RENAME TO QORDA_SESSION_SESSOES;
ALTER TABLE QORDA.QORDA_SESSION_SESSOES ADD COLUMN SESSAO text NOT NULL DEFAULT QORDA.SESSAO_ATUAL();
CREATE INDEX IX_QORDA_SESSION_SESSAO ON QORDA.QORDA_SESSION_SESSOES (SESSAO, NAME);
CREATE VIEW QORDA.QORDA_SESSION AS
    SELECT NAME, C_VALUE, N_VALUE FROM QORDA.QORDA_SESSION_SESSOES
     WHERE SESSAO = QORDA.SESSAO_ATUAL()
    WITH CASCADED CHECK OPTION;

-- A session's rows go with it, as a temporary table's do: the first write of each session clears
-- the rows that ended sessions left behind (every run leaves its selection; a connection dropped
-- midway leaves its hand-over rows too), so the tables never grow with the sessions a server has
-- seen. Only the process id is compared: the start time of another role's session is hidden from
-- most roles; rows of an ended session whose process id is in use again are invisible anyway and
-- go once that session has ended as well. Rows another session is clearing at the same moment
-- are skipped, so two first writes never wait for each other.
CREATE FUNCTION QORDA.LIMPA_SESSOES_ENCERRADAS() RETURNS trigger LANGUAGE plpgsql
SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF current_setting('qorda.limpou_' || lower(TG_TABLE_NAME), true) IS DISTINCT FROM 'sim' THEN
        EXECUTE format('DELETE FROM %I.%I WHERE ctid IN (SELECT ctid FROM %I.%I WHERE '
                       'split_part(SESSAO, ''@'', 1)::integer NOT IN (SELECT pid FROM '
                       'pg_catalog.pg_stat_activity) FOR UPDATE SKIP LOCKED)',
                       TG_TABLE_SCHEMA, TG_TABLE_NAME, TG_TABLE_SCHEMA, TG_TABLE_NAME);
        PERFORM set_config('qorda.limpou_' || lower(TG_TABLE_NAME), 'sim', false);
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER LIMPA_SESSOES_ENCERRADAS BEFORE INSERT ON QORDA.CLAUSULA_IN_SESSOES
    FOR EACH STATEMENT EXECUTE FUNCTION QORDA.LIMPA_SESSOES_ENCERRADAS();
CREATE TRIGGER LIMPA_SESSOES_ENCERRADAS BEFORE INSERT ON QORDA.QORDA_SESSION_SESSOES
    FOR EACH STATEMENT EXECUTE FUNCTION QORDA.LIMPA_SESSOES_ENCERRADAS();
