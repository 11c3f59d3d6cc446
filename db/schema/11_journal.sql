-- The change journal: who changed which row of the program's tables, when and how. Its rows
-- are written by triggers that olvex-db generates from the tables as they stand (DZ$<table>,
-- made again after every create and upgrade), and by the program for prints and exports of
-- personal data. Nobody changes or deletes a row of it; olvex-db check seals it with a chain
-- of hashes so that rows removed or rewritten past the triggers are noticed.
CREATE TABLE dziennik_zmian (
  dz_id BIGINT NOT NULL,
  dz_czas TIMESTAMP NOT NULL,
  dz_uzytkownik VARCHAR(63) NOT NULL,
  dz_stanowisko VARCHAR(255),
  dz_tabela VARCHAR(63) NOT NULL,
  dz_klucz VARCHAR(255),
  dz_operacja VARCHAR(16) NOT NULL,
  dz_wartosci BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_dziennik_zmian PRIMARY KEY (dz_id)
);
CREATE GENERATOR g_dziennik_zmian;
CREATE INDEX ix_dziennik_zmian_wiersz ON dziennik_zmian (dz_tabela, dz_klucz);
CREATE INDEX ix_dziennik_zmian_czas ON dziennik_zmian (dz_czas);

-- The seals of olvex-db check: the rows written before dp_do_czasu (seal after seal, each
-- seal's new rows in the order of their keys) are dp_liczba rows whose chained SHA-256 is dp_skrot.
CREATE TABLE dziennik_pieczecie (
  dp_id INTEGER NOT NULL,
  dp_czas TIMESTAMP NOT NULL,
  dp_do_czasu TIMESTAMP NOT NULL,
  dp_liczba BIGINT NOT NULL,
  dp_skrot CHAR(64) NOT NULL,
  CONSTRAINT pk_dziennik_pieczecie PRIMARY KEY (dp_id)
);
CREATE GENERATOR g_dziennik_pieczecie;

CREATE EXCEPTION dziennik_bez_zmian 'Wpisów dziennika zmian nie można zmieniać ani usuwać.';

SET TERM ^ ;
-- One journal row. Who: the login the program set for its attachment after the login (a tool
-- sets its own name), else the database user; where: the workstation the program named, else
-- the client's host or address as the server sees it.
CREATE PROCEDURE dziennik_zapisz (tabela VARCHAR(63), klucz VARCHAR(255), operacja VARCHAR(16),
  wartosci BLOB SUB_TYPE TEXT)
AS
BEGIN
  INSERT INTO dziennik_zmian (dz_id, dz_czas, dz_uzytkownik, dz_stanowisko, dz_tabela, dz_klucz, dz_operacja,
    dz_wartosci)
  VALUES (GEN_ID(g_dziennik_zmian, 1), CURRENT_TIMESTAMP,
    COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'OLVEX_LOGIN'), CURRENT_USER),
    COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'OLVEX_STANOWISKO'), RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST'),
      RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS')),
    :tabela, :klucz, :operacja, :wartosci);
END^

CREATE TRIGGER dziennik_zmian_bez_zmian FOR dziennik_zmian ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  EXCEPTION dziennik_bez_zmian;
END^

CREATE TRIGGER dziennik_pieczecie_bez_zmian FOR dziennik_pieczecie ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  EXCEPTION dziennik_bez_zmian;
END^
SET TERM ; ^
