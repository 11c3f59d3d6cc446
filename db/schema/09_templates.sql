-- The catalogue of document templates: categories (at first the subfolders of the
-- template folder) and the template files in them, by their paths relative to the
-- template folder. A category's documents go with it.
CREATE TABLE kategorie_wzorow_dok (
  kwd_id INTEGER NOT NULL,
  kwd_nazwa VARCHAR(255),
  CONSTRAINT pk_kategorie_wzorow_dok PRIMARY KEY (kwd_id)
);
CREATE GENERATOR g_kategorie_wzorow_dok;

CREATE TABLE wzory_dokumentow (
  wdok_id INTEGER NOT NULL,
  wdok_kwd_id INTEGER NOT NULL,
  wdok_nazwa VARCHAR(255),
  wdok_sciezka VARCHAR(255),
  CONSTRAINT pk_wzory_dokumentow PRIMARY KEY (wdok_id),
  CONSTRAINT fk_wdok_kwd FOREIGN KEY (wdok_kwd_id) REFERENCES kategorie_wzorow_dok (kwd_id) ON DELETE CASCADE
);
CREATE GENERATOR g_wzory_dokumentow;
