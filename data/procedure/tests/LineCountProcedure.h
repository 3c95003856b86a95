// The stored procedure the PostgreSQL tests of procedure calls create in the
// sample database: an input (a product id), an input-output text (the label,
// given back with ":" and the id, or NULL for a negative id) and an output
// (the count of that product's order lines).
#pragma once

inline constexpr const char* kLineCountProcedureScript =
    "CREATE PROCEDURE zel_line_count(IN nproduct integer, INOUT label text, OUT nlines integer) "
    "LANGUAGE plpgsql AS $$ BEGIN "
    "SELECT count(*) INTO nlines FROM order_lines WHERE product_id = nproduct; "
    "label := CASE WHEN nproduct < 0 THEN NULL ELSE label || ':' || nproduct::text END; END $$";
