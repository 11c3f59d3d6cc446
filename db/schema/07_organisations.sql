-- Organisations: the firms, institutions and associations the parish deals with (the
-- business party of an accounting entry, a donor).
CREATE TABLE organizacje (
  org_id INTEGER NOT NULL,
  org_skrot VARCHAR(24) NOT NULL,
  org_nazwa VARCHAR(128) NOT NULL,
  org_nip VARCHAR(10),
  org_odk_nazwa VARCHAR(40),
  org_odk_tel VARCHAR(32),
  org_odk_email VARCHAR(128),
  org_bank_nazwa VARCHAR(128),
  org_bank_rachunek VARCHAR(128),
  org_www VARCHAR(128),
  org_uwagi BLOB SUB_TYPE TEXT,
  org_pnstw_id INTEGER,
  org_woj_id INTEGER,
  org_a_miejscowosc VARCHAR(64),
  org_a_ulica VARCHAR(64),
  org_a_nr_domu VARCHAR(4),
  org_a_nr_lokalu VARCHAR(4),
  org_a_kod_pocztowy VARCHAR(8),
  org_a_poczta VARCHAR(64),
  org_a_tel VARCHAR(16),
  org_a_tel_kom VARCHAR(16),
  org_a_email VARCHAR(128),
  org_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_organizacje PRIMARY KEY (org_id),
  CONSTRAINT fk_org_pnstw FOREIGN KEY (org_pnstw_id) REFERENCES panstwa (pnstw_id),
  CONSTRAINT fk_org_woj FOREIGN KEY (org_woj_id) REFERENCES wojewodztwa (woj_id)
);
CREATE GENERATOR g_organizacje;
