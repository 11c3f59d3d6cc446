-- The starter row of the data-protection settings, as db/data/12_data_protection.sql.
INSERT INTO ustawienia_ochrony_danych (uod_id, uod_administrator, uod_inspektor, uod_lat_przegladu) VALUES (1, NULL, NULL, 5);
