/* Loeschtrigger T_DBList_DTrig auf DBList: entfernt zu jeder geloeschten
   Zeile die Tabellen ihrer Memo-Datenbank, die Haupttabelle zuletzt.
   Fehlt eine Tabelle der Familie schon, wird sie uebergangen. Er laeuft
   mit den Rechten des Eigentuemers von DBList, dem die Tabellen gehoeren,
   wer auch immer die Zeile loescht. */
USE QVault;
GO
BEGIN;
GO
DROP TRIGGER IF EXISTS T_DBList_DTrig ON dbo.DBList;
GO
CREATE OR REPLACE FUNCTION dbo.T_DBList_DTrig() RETURNS trigger
  language plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $fn$
declare
  n varchar(40) := OLD.ID::text;
  suffix text;
begin
  foreach suffix in array array['_Texte', '_Raw', '_Links', '_Fav', '_ArchHis', '_ArchRaw', '_Arch',
                                '_Rechte', '_Verfall', '_Com', '_Keywords', '_KWList', ''] loop
    execute format('drop table if exists dbo.Memos%1$s%2$s', n, suffix);
  end loop;
  return null;
end
$fn$;
CREATE TRIGGER T_DBList_DTrig AFTER DELETE ON dbo.DBList FOR EACH ROW EXECUTE FUNCTION dbo.T_DBList_DTrig();
DO $own$
begin
  execute format('alter function dbo.T_DBList_DTrig() owner to %I',
                 (select pg_get_userbyid(relowner) from pg_class where oid = 'dbo.dblist'::regclass));
end
$own$;
GO
COMMIT;
GO
USE MASTER;
