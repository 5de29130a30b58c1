-- The database of demo.vbs and database.vbs: sqlite3 build/demo.db <samples/orders.sql
CREATE TABLE Orders (
  Number INTEGER PRIMARY KEY,
  Placed DATE,
  Customer VARCHAR(24) NOT NULL,
  Product VARCHAR(24),
  Quantity INTEGER CHECK (Quantity > 0),
  Price DOUBLE
);

WITH RECURSIVE
  counter(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM counter WHERE n < 4999),
  customers(id, name) AS (VALUES
    (0, 'Harbour Roasters'), (1, 'North Pier Cafe'), (2, 'Leaf and Kettle'), (3, 'Corner Bakery')),
  products(id, name, price) AS (VALUES
    (0, 'Espresso blend', 18.5), (1, 'House filter', 14), (2, 'Kenya Nyeri', 23.75),
    (3, 'Earl Grey', 9.2), (4, 'Sencha', 12.4), (5, 'Paper filters', 4.95), (6, 'Biscotti', 6.5))
INSERT INTO Orders
SELECT 10001 + n, date('2024-01-02', '+' || (n / 7) || ' days'), customers.name, products.name,
       1 + n * 37 % 24, price
FROM counter
JOIN customers ON customers.id = (n + n / 3) % 4
JOIN products ON products.id = n * 5 % 7;
