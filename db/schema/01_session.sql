-- Session, application users and their permissions.
-- The database is created with character set WIN1250; every text column collates the Polish way.
ALTER CHARACTER SET WIN1250 SET DEFAULT COLLATION PXW_PLK;

CREATE TABLE db_ver (
  metadata INTEGER NOT NULL
);

CREATE TABLE app_users (
  au_id INTEGER NOT NULL,
  au_login VARCHAR(16),
  au_pw VARCHAR(128),
  au_first_name VARCHAR(16),
  au_last_name VARCHAR(32) NOT NULL,
  au_active SMALLINT NOT NULL,
  au_administrator SMALLINT NOT NULL,
  au_note VARCHAR(128),
  au_business_role VARCHAR(64),
  CONSTRAINT pk_app_users PRIMARY KEY (au_id),
  CONSTRAINT uq_app_users_login UNIQUE (au_login)
);
CREATE GENERATOR g_app_users;

CREATE TABLE upr_fun (
  uf_id INTEGER NOT NULL,
  uf_nr INTEGER NOT NULL,
  uf_nazwa VARCHAR(128) NOT NULL,
  CONSTRAINT pk_upr_fun PRIMARY KEY (uf_id)
);

CREATE TABLE ap_uf (
  apuf_id INTEGER NOT NULL,
  apuf_au_id INTEGER NOT NULL,
  apuf_uf_id INTEGER NOT NULL,
  apuf_uc VARCHAR(16),
  apuf_dc TIMESTAMP,
  CONSTRAINT pk_ap_uf PRIMARY KEY (apuf_id),
  CONSTRAINT fk_ap_uf_app_users FOREIGN KEY (apuf_au_id) REFERENCES app_users (au_id) ON DELETE CASCADE,
  CONSTRAINT fk_ap_uf_upr_fun FOREIGN KEY (apuf_uf_id) REFERENCES upr_fun (uf_id)
);
CREATE GENERATOR g_ap_uf;
