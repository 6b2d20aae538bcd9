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

-- TO_CHAR of a number with an Oracle mask of digits (9, 0), group (G, ",") and decimal (D, ".")
-- places and FM: G and D print the session's characters (qorda.nls_numeric_characters, decimal
-- then group, set when the session starts), "," and "." print themselves, and a value too wide
-- fills the mask and its sign place with '#'. Any other mask is the server's own to_char.
CREATE FUNCTION qorda_oracle.to_char(valor numeric, mascara text) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    nls text := COALESCE(NULLIF(pg_catalog.current_setting('qorda.nls_numeric_characters', true),
                                ''), '.,');
    fill boolean := pg_catalog.upper(pg_catalog.left(mascara, 2)) = 'FM';
    model text := CASE WHEN fill THEN pg_catalog.substr(mascara, 3) ELSE mascara END;
    c text;
    slots text := '';            -- integer places: 9, 0, G (group) or ","
    fraction_slots text := '';   -- 9 or 0
    decimal_mark text := NULL;   -- D or "." once the model has one
    digit_slots integer := 0;
    first_zero integer := NULL;
    digits text[];
    int_digits text;
    frac_digits text;
    negative boolean;
    body text := '';
    started boolean := false;
    slot integer := 0;
    lead integer;
    keep integer;
    first_ink integer;
    sign text;
BEGIN
    FOR i IN 1 .. pg_catalog.length(model) LOOP
        c := pg_catalog.upper(pg_catalog.substr(model, i, 1));
        IF c IN ('9', '0') THEN
            IF decimal_mark IS NULL THEN
                slots := slots || c;
                IF c = '0' AND first_zero IS NULL THEN
                    first_zero := digit_slots;
                END IF;
                digit_slots := digit_slots + 1;
            ELSE
                fraction_slots := fraction_slots || c;
            END IF;
        ELSIF c IN ('G', ',') AND decimal_mark IS NULL THEN
            slots := slots || c;
        ELSIF c IN ('D', '.') AND decimal_mark IS NULL THEN
            decimal_mark := c;
        ELSE
            RETURN pg_catalog.to_char(valor, mascara);
        END IF;
    END LOOP;
    IF valor = 'NaN'::numeric OR pg_catalog.abs(valor) = 'Infinity'::numeric THEN
        RETURN pg_catalog.repeat('#', pg_catalog.length(model) + 1);
    END IF;
    digits := pg_catalog.string_to_array(
        pg_catalog.round(pg_catalog.abs(valor), pg_catalog.length(fraction_slots))::text, '.');
    int_digits := digits[1];
    frac_digits := COALESCE(digits[2], '');
    negative := valor < 0 AND pg_catalog.ltrim(int_digits || frac_digits, '0') <> '';
    IF int_digits = '0' AND (fraction_slots <> '' OR digit_slots = 0) THEN
        int_digits := '';
    END IF;
    IF int_digits = '' AND digit_slots > 0 AND fraction_slots = '' THEN
        int_digits := '0';
    END IF;
    IF pg_catalog.length(int_digits) > digit_slots THEN
        RETURN pg_catalog.repeat('#', pg_catalog.length(model) + 1);
    END IF;
    lead := digit_slots - pg_catalog.length(int_digits);
    FOR i IN 1 .. pg_catalog.length(slots) LOOP
        c := pg_catalog.substr(slots, i, 1);
        IF c IN ('G', ',') THEN
            body := body || CASE WHEN NOT started THEN ' '
                                 WHEN c = 'G' THEN pg_catalog.substr(nls, 2, 1)
                                 ELSE ',' END;
            CONTINUE;
        END IF;
        IF slot >= lead THEN
            body := body || pg_catalog.substr(int_digits, slot - lead + 1, 1);
            started := true;
        ELSIF first_zero IS NOT NULL AND slot >= first_zero THEN
            body := body || '0';
            started := true;
        ELSE
            body := body || ' ';
        END IF;
        slot := slot + 1;
    END LOOP;
    IF decimal_mark IS NOT NULL THEN
        body := body || CASE WHEN decimal_mark = 'D' THEN pg_catalog.substr(nls, 1, 1) ELSE '.' END;
        IF fill THEN
            -- Fill mode drops the trailing zeros that only '9' places asked for.
            keep := pg_catalog.length(frac_digits);
            WHILE keep > 0 AND pg_catalog.substr(frac_digits, keep, 1) = '0'
                  AND pg_catalog.substr(fraction_slots, keep, 1) = '9' LOOP
                keep := keep - 1;
            END LOOP;
            frac_digits := pg_catalog.left(frac_digits, keep);
        END IF;
        body := body || frac_digits;
    END IF;
    first_ink := pg_catalog.length(body) - pg_catalog.length(pg_catalog.ltrim(body, ' ')) + 1;
    sign := CASE WHEN negative THEN '-' WHEN fill THEN '' ELSE ' ' END;
    IF fill THEN
        RETURN sign || pg_catalog.ltrim(body, ' ');
    END IF;
    IF first_ink > pg_catalog.length(body) THEN
        RETURN body || sign;
    END IF;
    RETURN pg_catalog.left(body, first_ink - 1) || sign || pg_catalog.substr(body, first_ink);
END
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
