-- Step 4: the book of certificates issued (the same objects as db/schema/12_certificates.sql).

-- The book of certificates issued ("Wydane świadectwa"): every certificate printed or saved
-- from a register entry, numbered within the year of issue ("L.dz. NR/ROK"). The number is
-- taken in the transaction that enters the certificate in the book; the unique key over year
-- and number makes a second workstation that took the same number try again, never print it
-- twice. A certificate stays in the book when its source entry or its person is deleted.
-- Kinds (wsw_rodzaj): 1 baptism, 2 confirmation, 3 marriage, 4 funeral, 5 First Communion.
CREATE TABLE wydane_swiadectwa (
  wsw_id INTEGER NOT NULL,
  wsw_rok INTEGER NOT NULL,
  wsw_nr INTEGER NOT NULL,
  wsw_data DATE NOT NULL,
  wsw_rodzaj SMALLINT NOT NULL,
  wsw_rejestr VARCHAR(32) NOT NULL,
  wsw_wpis_id INTEGER NOT NULL,
  wsw_o_id INTEGER,
  wsw_osoba VARCHAR(120),
  wsw_wnioskodawca VARCHAR(120),
  wsw_cel VARCHAR(128),
  wsw_kap_id INTEGER,
  wsw_wystawil VARCHAR(56),
  wsw_uc VARCHAR(32),
  wsw_dc TIMESTAMP,
  wsw_duplikat_wsw_id INTEGER,
  CONSTRAINT pk_wydane_swiadectwa PRIMARY KEY (wsw_id),
  CONSTRAINT uq_wydane_swiadectwa_rok_nr UNIQUE (wsw_rok, wsw_nr),
  CONSTRAINT fk_wsw_o FOREIGN KEY (wsw_o_id) REFERENCES osoby (o_id) ON DELETE SET NULL,
  CONSTRAINT fk_wsw_kap FOREIGN KEY (wsw_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_wsw_duplikat FOREIGN KEY (wsw_duplikat_wsw_id) REFERENCES wydane_swiadectwa (wsw_id) ON DELETE SET NULL,
  CONSTRAINT ck_wsw_rodzaj CHECK (wsw_rodzaj BETWEEN 1 AND 5)
);
CREATE GENERATOR g_wydane_swiadectwa;
CREATE DESCENDING INDEX ix_wsw_data ON wydane_swiadectwa (wsw_data);
CREATE INDEX ix_wsw_wpis ON wydane_swiadectwa (wsw_rejestr, wsw_wpis_id);

SET TERM ^ ;

-- Enters a certificate in the book with the next free number of the year of issue and gives
-- back its key, year, number and date. A duplicate names the certificate it repeats (the
-- original, never another duplicate).
CREATE PROCEDURE wsw_wydaj (rodzaj SMALLINT, rejestr VARCHAR(32), wpis INTEGER, o INTEGER, osoba VARCHAR(120),
  wnioskodawca VARCHAR(120), cel VARCHAR(128), kap INTEGER, wystawil VARCHAR(56), kto VARCHAR(32),
  duplikat INTEGER)
RETURNS (id INTEGER, rok INTEGER, nr INTEGER, data_wyd DATE)
AS
BEGIN
  IF (duplikat IS NOT NULL) THEN
    SELECT COALESCE(wsw_duplikat_wsw_id, wsw_id) FROM wydane_swiadectwa WHERE wsw_id = :duplikat INTO duplikat;
  data_wyd = CURRENT_DATE;
  rok = EXTRACT(YEAR FROM data_wyd);
  SELECT COALESCE(MAX(wsw_nr), 0) + 1 FROM wydane_swiadectwa WHERE wsw_rok = :rok INTO nr;
  id = GEN_ID(g_wydane_swiadectwa, 1);
  INSERT INTO wydane_swiadectwa (wsw_id, wsw_rok, wsw_nr, wsw_data, wsw_rodzaj, wsw_rejestr, wsw_wpis_id, wsw_o_id,
      wsw_osoba, wsw_wnioskodawca, wsw_cel, wsw_kap_id, wsw_wystawil, wsw_uc, wsw_dc, wsw_duplikat_wsw_id)
    VALUES (:id, :rok, :nr, :data_wyd, :rodzaj, :rejestr, :wpis, :o, :osoba, NULLIF(TRIM(:wnioskodawca), ''),
      NULLIF(TRIM(:cel), ''), :kap, :wystawil, :kto, CURRENT_TIMESTAMP, :duplikat);
  SUSPEND;
END^

SET TERM ; ^
