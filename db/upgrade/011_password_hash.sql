-- Passwords are stored as salted Argon2id strings (about 100 characters) instead of 40 hexadecimal
-- digits of SHA-1; an old hash is replaced at its user's next login.
ALTER TABLE app_users ALTER COLUMN au_pw TYPE VARCHAR(128);
