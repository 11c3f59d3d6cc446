-- The program's own order of Polish text (the rules of ICU, as the lists sort), and the
-- persons in it by surname: the persons list reads its first rows from the start of the
-- index instead of waiting for every row to be sorted.
CREATE COLLATION WIN1250_UNICODE FOR WIN1250;
CREATE COLLATION WIN1250_PL_UNICODE FOR WIN1250 FROM WIN1250_UNICODE 'LOCALE=pl';
CREATE INDEX ix_osoby_nazwisko_pl ON osoby COMPUTED BY (o_nazwisko COLLATE WIN1250_PL_UNICODE);
