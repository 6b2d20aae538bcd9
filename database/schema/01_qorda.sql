-- QORDA: configuration, session hand-over, invoice selection, error messages, permissions.

CREATE TABLE "QORDA.QORDA_SESSION" (
    NAME        VARCHAR2(60)  NOT NULL,
    C_VALUE     VARCHAR2(255),
    N_VALUE     NUMBER
);
CREATE INDEX "QORDA.IX_QORDA_SESSION_NAME" ON "QORDA.QORDA_SESSION" (NAME);

-- One row: business options of the installation.
CREATE TABLE "QORDA.CONFIG_QORDA" (
    ID_CONFIG                INTEGER PRIMARY KEY CHECK (ID_CONFIG = 1),
    NOME_INSTALACAO          VARCHAR2(60),
    CALCULO_FATURAMENTO      VARCHAR2(20),
    TABELA_PAUTA             INTEGER,
    CODIGO_EMPRESA_PADRAO    INTEGER,
    CASAS_DECIMAIS_PRECO     INTEGER,
    VERSAO_BANCO             VARCHAR2(20),
    DATA_ATUALIZACAO         DATE
);

-- Selections handed from a window to a feature: rows of one key (CHAVE) hold the chosen numbers.
CREATE TABLE "QORDA.CLAUSULA_IN" (
    CHAVE   INTEGER NOT NULL,
    NUMERO  NUMBER  NOT NULL
);
CREATE INDEX "QORDA.IX_CLAUSULA_IN_CHAVE" ON "QORDA.CLAUSULA_IN" (CHAVE, NUMERO);

-- Patterns turning a raw engine message into a text for the user. PADRAO is searched in the
-- raw message without regard to case, in ascending SEQUENCIA; the first that occurs gives
-- MENSAGEM, where "%s" stands for the raw text that follows the pattern.
CREATE TABLE "QORDA.MENSAGEM_ERRO" (
    SEQUENCIA  INTEGER PRIMARY KEY,
    PADRAO     VARCHAR2(200) NOT NULL,
    MENSAGEM   VARCHAR2(2000) NOT NULL
);

-- The texts of QORDA.MENSAGEM_ERRO in the session languages other than Portuguese (2 Spanish,
-- 3 English); a pattern without a row here shows its Portuguese text.
CREATE TABLE "QORDA.MENSAGEM_ERRO_IDIOMA" (
    SEQUENCIA  INTEGER NOT NULL,
    IDIOMA     INTEGER NOT NULL,
    MENSAGEM   VARCHAR2(2000) NOT NULL,
    PRIMARY KEY (SEQUENCIA, IDIOMA)
);

-- Companies each database user may work with. USUARIO 'PUBLIC' grants the company to every user.
CREATE TABLE "QORDA.USUARIO_EMPRESA" (
    USUARIO         VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA  INTEGER      NOT NULL,
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
