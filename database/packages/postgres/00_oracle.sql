-- Where orafce and the server still read Oracle text differently from Oracle. Each session puts
-- this schema ahead of orafce's on its search path (qorda_oracle, oracle, public, pg_catalog): an
-- operator or function here with the same argument types hides the one there, and every other
-- name resolves as before. The bodies name every operator they use with its schema: a bare "-"
-- on two timestamps in here would call this schema's "-" again.

-- A database built again gets the schema afresh, without a notice when it is new.
SET LOCAL client_min_messages TO warning;
DROP SCHEMA IF EXISTS qorda_oracle CASCADE;
SET LOCAL client_min_messages TO notice;
CREATE SCHEMA qorda_oracle;
GRANT USAGE ON SCHEMA qorda_oracle TO PUBLIC;

-- Date minus date is a number of days on Oracle, with the time of day as its fraction. orafce
-- gives that only for two of its DATEs; its TRUNC, ADD_MONTHS and date + number give timestamps,
-- and a timestamp on either side gave the server's interval. Both operators live here: a "-" of
-- two timestamps placed after orafce's schema would also change the body of orafce's own DATE
-- subtraction, which relies on the interval.
CREATE FUNCTION qorda_oracle.dias_entre(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT (pg_catalog.date_part('epoch', a) OPERATOR(pg_catalog.-)
            pg_catalog.date_part('epoch', b)) OPERATOR(pg_catalog./) 86400::numeric
$$;
CREATE OPERATOR qorda_oracle.- (LEFTARG = timestamp, RIGHTARG = timestamp,
                                FUNCTION = qorda_oracle.dias_entre);
CREATE FUNCTION qorda_oracle.dias_entre_datas(a oracle.date, b oracle.date) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT qorda_oracle.dias_entre(a::timestamp, b::timestamp)
$$;
CREATE OPERATOR qorda_oracle.- (LEFTARG = oracle.date, RIGHTARG = oracle.date,
                                FUNCTION = qorda_oracle.dias_entre_datas);

-- TO_CHAR of a number is the server's own, with the two places where it differs from Oracle
-- mended. G and D print the session's characters (qorda.nls_numeric_characters, decimal then
-- group, set when the session starts), not the server locale's: the mask goes to the server with
-- "," and "." in their place, which it prints as they stand, and those are then swapped. (Oracle
-- refuses a mask that mixes G or D with "," or ".".) And a value too wide fills the mask and its
-- sign place with '#', where the server leaves the sign place out.
CREATE FUNCTION qorda_oracle.to_char(valor numeric, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE
        WHEN pg_catalog.strpos(texto, '#') > 0 THEN
            pg_catalog.repeat('#', pg_catalog.length(
                pg_catalog.regexp_replace(mascara, '^fm', '', 'i')) + 1)
        WHEN mascara OPERATOR(pg_catalog.~*) '[gd]' THEN
            pg_catalog.translate(texto, ',.', pg_catalog.reverse(pg_catalog.left(COALESCE(
                NULLIF(pg_catalog.current_setting('qorda.nls_numeric_characters', true), ''),
                '.,'), 2)))
        ELSE texto
    END
    FROM (SELECT pg_catalog.to_char(valor, pg_catalog.translate(mascara, 'GgDd', ',,..'))
              AS texto) AS servidor
$$;
-- The server's to_char of each number type, hidden by one that reads the number as numeric.
CREATE FUNCTION qorda_oracle.to_char(valor integer, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT qorda_oracle.to_char(valor::numeric, mascara) $$;
CREATE FUNCTION qorda_oracle.to_char(valor bigint, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT qorda_oracle.to_char(valor::numeric, mascara) $$;
CREATE FUNCTION qorda_oracle.to_char(valor smallint, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT qorda_oracle.to_char(valor::numeric, mascara) $$;
CREATE FUNCTION qorda_oracle.to_char(valor double precision, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT qorda_oracle.to_char(valor::numeric, mascara) $$;
CREATE FUNCTION qorda_oracle.to_char(valor real, mascara text) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT qorda_oracle.to_char(valor::numeric, mascara) $$;

-- A whole number given as an Oracle NUMBER (numeric), as a key column (integer) compares with it:
-- the server functions compare their NUMBER parameters with integer columns through this, so the
-- cast falls on the parameter and the column's index serves the lookup. A fraction equals no
-- integer, so it gives NULL, which matches no row, as the comparison of the numbers would.
CREATE FUNCTION qorda_oracle.chave_inteira(valor numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN valor OPERATOR(pg_catalog.=) pg_catalog.trunc(valor)
                 AND pg_catalog.abs(valor) OPERATOR(pg_catalog.<=) 9223372036854775807
                THEN valor::bigint END
$$;
