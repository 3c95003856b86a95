// The PostgreSQL session functions of the neutral functions: one
// CREATE OR REPLACE FUNCTION pg_temp.<name> each, run on a connection the
// first time a statement needs it. They give the answers of BrnSqlNeutral
// (the SQLite user functions); number arguments are double precision so
// that integers and numerics reach them without a cast.
#include "BrnSqlFunctions.h"

namespace {

// Pairs a function with the complete statement that creates it. The pointers refer to string
// literals, which live as long as the program, so nothing frees them. Some entries must change
// together. encrypt and decrypt run the same XOR loop, which undoes itself only while both repeat
// the key in the same way. The ymdint functions share one packing: the year, then two digits each
// for month, day, hour, minute and second, so 20240315103000 / 100000000 % 100 gives month 3.
struct SessionText {
    // Ctoi4 and RCtoi4 have no entry in kTexts, because ByteNumber builds their texts.
    BrnSqlFn fn;
    // Rules the texts share: STRICT makes PostgreSQL answer null for a null argument without
    // running the body, so no body tests for it. pg_temp ties the function to one session, so
    // every new connection needs it created again, and calls must name the schema, since
    // PostgreSQL does not search pg_temp for functions by bare name. Where a body needs a whole
    // number from a double precision argument it uses trunc first; a cast alone would round 2.7 to
    // 3 instead of cutting it to 2.
    const char* text;
};

// Worked values: center of '  ab ' has 3 blanks to share and puts 3 / 2 = 1 in front and 2 behind.
// asciiz(-42, 5) gives one place to the sign and pads 42 to 4 digits, so -0042; its length test is
// needed because lpad would cut a longer number. bitextract(22, 1, 3) is (22 >> 1) & 7 = 3.
// ctime(93015.5) splits into 9 hours, 30 minutes and 15.5 seconds. daysint_to_ymdint from
// 2024-01-31 over 30 days borrows the 31 days of January and gives one month and one day,
// 101000000.
const SessionText kTexts[] = {
    {BrnSqlFn::Pack, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.pack(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT replace($1, ' ', '') $f$)SQL"},
    {BrnSqlFn::Center, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.center(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT repeat(' ', b / 2) || t || repeat(' ', b - b / 2)
FROM (SELECT btrim($1, ' ') AS t, char_length($1) - char_length(btrim($1, ' ')) AS b) x $f$)SQL"},
    {BrnSqlFn::LeftJustify, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.leftjustify(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT ltrim($1, ' ') || repeat(' ', char_length($1) - char_length(ltrim($1, ' '))) $f$)SQL"},
    {BrnSqlFn::RightJustify, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.rightjustify(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT repeat(' ', char_length($1) - char_length(rtrim($1, ' '))) || rtrim($1, ' ') $f$)SQL"},
    {BrnSqlFn::Zerofill, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.zerofill(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT repeat('0', char_length($1) - char_length(ltrim($1, ' '))) || ltrim($1, ' ') $f$)SQL"},
    {BrnSqlFn::Spread, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.spread(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT regexp_replace($1, '(.)(?=.)', '\1 ', 'g') $f$)SQL"},
    {BrnSqlFn::Checksum, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.checksum(text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT CAST(coalesce(sum(get_byte(x.b, i)), 0) % 65536 AS integer)
FROM (SELECT convert_to($1, 'UTF8') AS b) x CROSS JOIN LATERAL generate_series(0, length(x.b) - 1) AS i $f$)SQL"},
    {BrnSqlFn::Asciiz, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.asciiz(double precision, double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT CASE WHEN n < 0 THEN '-' ELSE '' END || CASE WHEN length(d) >= w THEN d ELSE lpad(d, CAST(w AS integer), '0') END
FROM (SELECT trunc($1) AS n, CAST(CAST(abs(trunc($1)) AS numeric(1000,0)) AS text) AS d,
             least(trunc($2), 1000) - CASE WHEN trunc($1) < 0 THEN 1 ELSE 0 END AS w) x $f$)SQL"},
    {BrnSqlFn::Soundex, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.soundex(text, double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  codes text := '01230120022455012623010202';
  result text := '';
  last text;
  c text;
  code text;
  n integer := greatest(0, least(trunc($2), 64));
BEGIN
  FOR i IN 1..char_length($1) LOOP
    c := upper(substr($1, i, 1));
    CONTINUE WHEN c !~ '^[A-Z]$';
    code := substr(codes, ascii(c) - 64, 1);
    IF result = '' THEN
      result := c;
      last := code;
      CONTINUE;
    END IF;
    CONTINUE WHEN c IN ('H', 'W');
    IF code <> '0' AND code IS DISTINCT FROM last THEN result := result || code; END IF;
    last := code;
    EXIT WHEN char_length(result) >= n;
  END LOOP;
  IF result = '' OR n <= 0 THEN RETURN ''; END IF;
  RETURN rpad(result, n, '0');
END $f$)SQL"},
    {BrnSqlFn::Encrypt, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.encrypt(text, text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  b bytea := convert_to($1, 'UTF8');
  k bytea := convert_to($2, 'UTF8');
BEGIN
  IF length(k) > 0 THEN
    FOR i IN 0..length(b) - 1 LOOP
      b := set_byte(b, i, get_byte(b, i) # get_byte(k, i % length(k)));
    END LOOP;
  END IF;
  RETURN encode(b, 'hex');
END $f$)SQL"},
    {BrnSqlFn::Decrypt, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.decrypt(text, text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  b bytea;
  k bytea := convert_to($2, 'UTF8');
BEGIN
  IF $1 !~ '^([0-9A-Fa-f]{2})*$' THEN RETURN NULL; END IF;
  b := decode($1, 'hex');
  IF length(k) > 0 THEN
    FOR i IN 0..length(b) - 1 LOOP
      b := set_byte(b, i, get_byte(b, i) # get_byte(k, i % length(k)));
    END LOOP;
  END IF;
  RETURN convert_from(b, 'UTF8');
EXCEPTION WHEN others THEN
  RETURN NULL;
END $f$)SQL"},
    {BrnSqlFn::BitExtract, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.bitextract(double precision, double precision, double precision)
RETURNS bigint LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT CASE WHEN p < 0 OR p > 62 THEN NULL
                   ELSE (x >> p) & ((CAST(1 AS bigint) << greatest(0, least(n, 62))) - 1) END
FROM (SELECT CAST(trunc($1) AS bigint) AS x, CAST(trunc($2) AS integer) AS p, CAST(trunc($3) AS integer) AS n) v $f$)SQL"},
    {BrnSqlFn::CInterval, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.cinterval(text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
BEGIN
  IF $1 ~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)\s*$' THEN
    RETURN CAST($1 AS double precision) * INTERVAL '1 day';
  END IF;
  RETURN CAST($1 AS interval);
EXCEPTION WHEN others THEN
  RETURN NULL;
END $f$)SQL"},
    {BrnSqlFn::CTime, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.ctime(double precision) RETURNS time
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  w bigint := trunc($1);
  h integer := w / 10000;
  m integer := w / 100 % 100;
  s integer := w % 100;
BEGIN
  IF $1 < 0 OR h > 23 OR m > 59 OR s > 59 THEN RETURN NULL; END IF;
  RETURN make_time(h, m, s + round(CAST(($1 - w) * 1000 AS numeric)) / 1000.0);
END $f$)SQL"},
    {BrnSqlFn::MatchPattern, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.matchpattern(text, text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  re text := '^';
  c text;
BEGIN
  FOR i IN 1..char_length($2) LOOP
    c := substr($2, i, 1);
    IF c = '*' THEN re := re || '.*';
    ELSIF c = '?' THEN re := re || '.';
    ELSIF c ~ '^[A-Za-z0-9]$' OR ascii(c) > 127 THEN re := re || c;
    ELSE re := re || '\' || c;
    END IF;
  END LOOP;
  RETURN CASE WHEN $1 ~ (re || '$') THEN 1 ELSE 0 END;
END $f$)SQL"},
    {BrnSqlFn::DaysIntToYmdInt, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.daysint_to_ymdint(timestamp, interval) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  a timestamp := $1;
  b timestamp := $1 + $2;
  t timestamp;
  neg boolean := false;
  y bigint;
  mo bigint;
  d bigint;
  ms bigint;
BEGIN
  IF b < a THEN t := a; a := b; b := t; neg := true; END IF;
  y := extract(year FROM b) - extract(year FROM a);
  mo := extract(month FROM b) - extract(month FROM a);
  d := extract(day FROM b) - extract(day FROM a);
  ms := round(extract(epoch FROM CAST(b AS time)) * 1000 - extract(epoch FROM CAST(a AS time)) * 1000);
  IF ms < 0 THEN ms := ms + 86400000; d := d - 1; END IF;
  WHILE d < 0 LOOP
    d := d + extract(day FROM date_trunc('month', a) + INTERVAL '1 month - 1 day');
    mo := mo - 1;
  END LOOP;
  WHILE mo < 0 LOOP mo := mo + 12; y := y - 1; END LOOP;
  y := ((((y * 100 + mo) * 100 + d) * 100 + ms / 3600000) * 100 + ms / 60000 % 60) * 100 + ms / 1000 % 60;
  RETURN CASE WHEN neg THEN -y ELSE y END;
END $f$)SQL"},
    {BrnSqlFn::YmdIntToDaysInt, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.ymdint_to_daysint(timestamp, double precision) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  v bigint := trunc($2);
  s integer := sign(v);
  a bigint := abs(v);
  t timestamp;
BEGIN
  t := $1 + make_interval(months => CAST(s * (a / 10000000000 * 12 + a / 100000000 % 100) AS integer));
  t := t + make_interval(days => CAST(s * (a / 1000000 % 100) AS integer));
  t := t + make_interval(hours => CAST(s * (a / 10000 % 100) AS integer), mins => CAST(s * (a / 100 % 100) AS integer),
                         secs => s * (a % 100));
  RETURN t - $1;
END $f$)SQL"},
    {BrnSqlFn::YmdIntExtract, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.ymdint_extract(double precision, double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT
AS $f$ SELECT CASE WHEN c < 1 OR c > 6 THEN NULL
  ELSE sign(v) * CASE c WHEN 6 THEN abs(v) / 10000000000 WHEN 5 THEN abs(v) / 100000000 % 100
                        WHEN 4 THEN abs(v) / 1000000 % 100 WHEN 3 THEN abs(v) / 10000 % 100
                        WHEN 2 THEN abs(v) / 100 % 100 ELSE abs(v) % 100 END END
FROM (SELECT CAST(trunc($1) AS bigint) AS v, CAST(trunc($2) AS integer) AS c) x $f$)SQL"},
    {BrnSqlFn::YmdIntToDatetime, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.ymdint_to_datetime(double precision) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  a bigint := trunc($1);
BEGIN
  IF a < 0 THEN RETURN NULL; END IF;
  RETURN make_timestamp(CAST(a / 10000000000 AS integer), CAST(a / 100000000 % 100 AS integer),
                        CAST(a / 1000000 % 100 AS integer), CAST(a / 10000 % 100 AS integer),
                        CAST(a / 100 % 100 AS integer), a % 100);
EXCEPTION WHEN others THEN
  RETURN NULL;
END $f$)SQL"},
    {BrnSqlFn::DatetimeToYmdint, R"SQL(CREATE OR REPLACE FUNCTION pg_temp.datetime_to_ymdint(timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(to_char($1, 'YYYYMMDDHH24MISS') AS bigint) $f$)SQL"},
};

// ctoi4 and rctoi4: n bytes (1 to 4) of the text from byte p, most
// significant first or last; four bytes are a signed 32-bit number.
std::string ByteNumber(const char* name, const char* byteIndex) {
    // Both arguments are pasted into the statement as they are, so byteIndex must be an SQL
    // expression over p, n and i that gives a zero-based offset. The cast around it is needed
    // because p and n are bigint while get_byte takes an integer. For 'AB' with p = 1 and n = 2,
    // the forward order gives 65 * 256 + 66 = 16706 and the reverse order 66 * 256 + 65 = 16961. A
    // range that leaves the text returns null. v is a bigint because four bytes can reach
    // 4294967295; from 2147483648 up, 4294967296 is taken off to get the negative number.
    return std::string("CREATE OR REPLACE FUNCTION pg_temp.") + name +
           R"SQL((text, double precision, double precision) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  b bytea := convert_to($1, 'UTF8');
  p bigint := trunc($2);
  n bigint := trunc($3);
  v bigint := 0;
BEGIN
  IF n < 1 OR n > 4 OR p < 1 OR p - 1 + n > length(b) THEN RETURN NULL; END IF;
  FOR i IN 0..n - 1 LOOP
    v := v * 256 + get_byte(b, CAST()SQL" +
           byteIndex + R"SQL( AS integer));
  END LOOP;
  IF n = 4 AND v >= 2147483648 THEN v := v - 4294967296; END IF;
  RETURN v;
END $f$)SQL";
}

}  // namespace

// Returns the statement that creates fn in a session, taken from kTexts or built for the two byte
// functions. It only supplies the text; running it, and remembering on which connection it has
// run, is left to the caller.
std::string BrnPgSessionFunctionText(BrnSqlFn fn) {
    // With p = 1 and n = 4 this reads offsets 0, 1, 2, 3, so the first byte ends up most
    // significant.
    if (fn == BrnSqlFn::Ctoi4) return ByteNumber("ctoi4", "p - 1 + i");
    // The same range read backwards: p = 1 and n = 4 gives offsets 3, 2, 1, 0, so the last byte
    // ends up most significant.
    if (fn == BrnSqlFn::RCtoi4) return ByteNumber("rctoi4", "p - 1 + n - 1 - i");
    // Each function appears once in the table, so the order of the entries does not matter and the
    // first match is the answer.
    for (const SessionText& t : kTexts)
        if (t.fn == fn) return t.text;
    // An empty string means that there is no session function for fn; it is not a statement to
    // run.
    return {};
}
