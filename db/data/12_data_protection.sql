-- The data-protection settings: one row; the review proposes persons unchanged for 5 years.
INSERT INTO ustawienia_ochrony_danych (uod_id, uod_administrator, uod_inspektor, uod_lat_przegladu) VALUES (1, NULL, NULL, 5);
