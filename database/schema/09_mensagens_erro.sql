-- Texts shown to the user for the raw messages of the engine (and of the Oracle server the
-- system was first written for). Searched in SEQUENCIA order; "%s" receives the rest of the
-- raw message's first line after the pattern.

INSERT INTO "QORDA.MENSAGEM_ERRO" (SEQUENCIA, PADRAO, MENSAGEM) VALUES
 (10,  'UNIQUE constraint failed:',      'Registro duplicado: já existe um registro com o mesmo valor em %s.'),
 (20,  'ORA-00001',                      'Registro duplicado: já existe um registro com o mesmo valor.'),
 (30,  'PRIMARY KEY must be unique',     'Registro duplicado: a chave informada já existe.'),
 (40,  'FOREIGN KEY constraint failed',  'O registro está relacionado a outros cadastros e não pode ser gravado nem excluído.'),
 (50,  'ORA-02291',                      'O registro referencia um cadastro que não existe.'),
 (60,  'ORA-02292',                      'O registro possui lançamentos relacionados e não pode ser excluído.'),
 (70,  'NOT NULL constraint failed:',    'Campo obrigatório não preenchido: %s.'),
 (80,  'ORA-01400',                      'Campo obrigatório não preenchido.'),
 (90,  'CHECK constraint failed:',       'Valor não permitido para o campo: %s.'),
 (100, 'no such table:',                 'Tabela ou visão inexistente no banco de dados: %s.'),
 (110, 'ORA-00942',                      'Tabela ou visão inexistente no banco de dados.'),
 (120, 'no such column:',                'Coluna inexistente no banco de dados: %s.'),
 (130, 'ORA-00904',                      'Coluna inexistente no banco de dados.'),
 (140, 'no such function:',              'Função inexistente no banco de dados: %s.'),
 (150, 'syntax error',                   'Erro de sintaxe no comando enviado ao banco de dados.'),
 (160, 'database is locked',             'O banco de dados está em uso por outra operação. Tente novamente em alguns instantes.'),
 (170, 'attempt to write a readonly database', 'O banco de dados está aberto somente para leitura.'),
 (180, 'file is not a database',         'O arquivo informado não é um banco de dados válido.'),
 (190, 'unable to open database file',   'Não foi possível abrir o arquivo do banco de dados.'),
 (200, 'ORA-01017',                      'Usuário ou senha inválidos.'),
 (210, 'ORA-12541',                      'Não foi possível conectar ao servidor do banco de dados.');
