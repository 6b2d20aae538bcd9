-- QORDA.PKG_ERRO.MENSAGEM_ERRO on both engines: the text shown to the user for the raw message $1
-- in the session language $2 (1 Portuguese, 2 Spanish, 3 English; Null is Portuguese).
--
-- The first pattern by SEQUENCIA found in the message, without regard to case, gives the text;
-- a message no pattern matches comes back unchanged, and Null gives Null. A pattern is cut at
-- each "%s" into pieces; the pieces are searched in the message's first line one after the
-- other, and each "%s" takes the text between two of them (never empty). The "%s" of the text
-- take those values in order, then the rest of that line after the pattern, without surrounding
-- blanks and final full stops; a "%s" left over takes nothing. A pattern without "%s" may be
-- found past the first line: a message carries its statement on the next lines.
--
-- The text is plain SQL that both engines read alike: positions and lengths count characters,
-- substr never starts before the first one, '' stays a text (never Null), and chr() gives the
-- line breaks and the tab. The bind markers are $1 and $2, $1 used first: the embedded engine
-- numbers its markers in the order they appear. The table names are filled in at build time.
WITH RECURSIVE
argument (raw, idioma) AS (
    SELECT CAST($1 AS TEXT), COALESCE($2, 1)
),
-- The message, its first line (up to the first CR or LF), and both folded to lower case.
message (raw, line, folded_raw, folded_line) AS MATERIALIZED (
    SELECT raw, line, lower(raw), lower(line)
      FROM (SELECT raw, CASE eol WHEN 0 THEN raw ELSE substr(raw, 1, eol - 1) END AS line
              FROM (SELECT raw, instr(replace(raw, chr(13), chr(10)), chr(10)) AS eol
                      FROM argument
                     WHERE raw IS NOT NULL) E) L
),
pattern (sequencia, padrao, texto) AS (
    SELECT M.SEQUENCIA, CAST(M.PADRAO AS TEXT), CAST(COALESCE(T.MENSAGEM, M.MENSAGEM, '') AS TEXT)
      FROM @PATTERN_TABLE@ M
      LEFT JOIN @TRANSLATION_TABLE@ T
        ON T.SEQUENCIA = M.SEQUENCIA AND T.IDIOMA = (SELECT idioma FROM argument)
     WHERE M.PADRAO <> ''
),
-- Each pattern with the first n of its pieces found (row 0 comes before the first, for the
-- patterns whose first piece is there at all): `rest` is the message after piece n and
-- `folded` the same in lower case; `next` is piece n + 1 in lower case (Null after the last) and
-- `tail` the pattern after the "%s" that follows it (Null when there is none); `done` is the text
-- filled so far and `todo` the text still to fill. The first piece is sought in the first line
-- (in the whole message when it is the pattern's only one); each next one in `rest` after at
-- least one character, the value of the "%s" before it, which fills the next "%s" of the text.
-- An empty piece after the first (a "%s" ending the pattern) takes all the rest of the line.
walk (sequencia, n, rest, folded, next, tail, done, todo) AS (
    SELECT sequencia, 0, source, folded_source, piece, tail, CAST('' AS TEXT), texto
      FROM (SELECT P.sequencia, P.texto,
                   CASE hole WHEN 0 THEN M.raw ELSE M.line END AS source,
                   CASE hole WHEN 0 THEN M.folded_raw ELSE M.folded_line END AS folded_source,
                   lower(CASE hole WHEN 0 THEN padrao ELSE substr(padrao, 1, hole - 1) END)
                       AS piece,
                   CASE hole WHEN 0 THEN NULL ELSE substr(padrao, hole + 2) END AS tail
              FROM (SELECT sequencia, padrao, texto, instr(padrao, '%s') AS hole
                      FROM pattern) P
             CROSS JOIN message M) F
     WHERE instr(folded_source, piece) > 0 -- the others are left at once
    UNION ALL
    SELECT sequencia, n + 1,
           substr(rest, CASE WHEN n > 0 AND next = '' THEN length(rest) + 1
                             ELSE instr(folded, next) END + length(next)),
           substr(folded, CASE WHEN n > 0 AND next = '' THEN length(rest) + 1
                               ELSE instr(folded, next) END + length(next)),
           lower(CASE instr(tail, '%s') WHEN 0 THEN tail
                 ELSE substr(tail, 1, instr(tail, '%s') - 1) END),
           CASE instr(tail, '%s') WHEN 0 THEN NULL ELSE substr(tail, instr(tail, '%s') + 2) END,
           CASE WHEN n = 0 OR instr(todo, '%s') = 0 THEN done
                ELSE done || substr(todo, 1, instr(todo, '%s') - 1)
                     || substr(rest, 1, CASE next WHEN '' THEN length(rest)
                                        ELSE instr(folded, next) - 1 END) END,
           CASE WHEN n = 0 OR instr(todo, '%s') = 0 THEN todo
                ELSE substr(todo, instr(todo, '%s') + 2) END
      FROM walk
     WHERE next IS NOT NULL
       AND (n > 0 AND next = '' OR instr(folded, next) > CASE n WHEN 0 THEN 0 ELSE 1 END)
),
-- The patterns found whole, with the rest of the line after them.
matched (sequencia, done, todo, value) AS (
    SELECT sequencia, done, todo,
           rtrim(ltrim(CASE eol WHEN 0 THEN rest ELSE substr(rest, 1, eol - 1) END,
                       ' ' || chr(9)),
                 ' ' || chr(9) || '.')
      FROM (SELECT sequencia, done, todo, rest,
                   instr(replace(rest, chr(13), chr(10)), chr(10)) AS eol
              FROM walk
             WHERE next IS NULL) W
)
SELECT COALESCE(
         (SELECT done || CASE instr(todo, '%s') WHEN 0 THEN todo
                         ELSE substr(todo, 1, instr(todo, '%s') - 1) || value
                              || replace(substr(todo, instr(todo, '%s') + 2), '%s', '') END
            FROM matched
           ORDER BY sequencia
           LIMIT 1),
         (SELECT raw FROM argument))
