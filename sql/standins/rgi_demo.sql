-- Demo state of the RGI stand-in (either layout): the registry has been numbering its acts and
-- fee lines for a while.

ALTER SEQUENCE ID_ATO RESTART WITH 48310;
ALTER SEQUENCE ID_CUSTA RESTART WITH 96544;
