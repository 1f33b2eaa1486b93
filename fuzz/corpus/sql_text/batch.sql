select 1; select 2;
-- a comment; still a comment
select 'a;b' from [weird;table] where x = :x;;  ;