-- On a server shared by many hosts, the invoice selection (QORDA.CLAUSULA_IN) and the session
-- hand-over rows (QORDA.QORDA_SESSION) belong to the session that wrote them, as a temporary
-- table's rows do. The tables keep every session's rows under a session key; the names the
-- statements use are views showing, changing and deleting only the rows of the calling session.
-- The key (backend process and its start time) is unique over the server's life, so rows a
-- dead session left behind are never seen by another one that gets the same process id.

CREATE FUNCTION QORDA.SESSAO_ATUAL() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT pg_backend_pid()::text || '@' || to_char(backend_start, 'YYYYMMDDHH24MISSUS')
      FROM pg_catalog.pg_stat_activity WHERE pid = pg_backend_pid()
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
