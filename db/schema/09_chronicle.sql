-- The parish chronicle: dated events of the parish's life, each with a title and a
-- description of any length. Nothing refers to it and it refers to nothing.
CREATE TABLE wydarzenia_parafii (
  wp_id INTEGER NOT NULL,
  wp_tytul VARCHAR(64) NOT NULL,
  wp_dt DATE NOT NULL,
  wp_opis BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_wydarzenia_parafii PRIMARY KEY (wp_id)
);
CREATE GENERATOR g_wydarzenia_parafii;
-- The whole-chronicle print reads the events by date.
CREATE INDEX ix_wydarzenia_parafii_dt ON wydarzenia_parafii (wp_dt);
