' A sheet and a drop-down list, both bound to a SQLite file. From the top of the checkout:
'   sqlite3 build/demo.db <samples/orders.sql      (./dev demo does this too)
'   quorvex_host --odbc samples/database.vbs
Option Explicit
Const Connect = "ODBC;DRIVER=SQLite3;Database=build/demo.db;NoCreat=1"
Const qvSQL = 3, qvDYNASET = 2
Const qvEditCell = 1, qvDropListCell = 3
Dim sheet, request, products

' The statement selects the primary key, so each edit is stored in its record.
Set sheet = Grid.Sheet(0)
sheet.CellType = qvEditCell
With sheet.GetDatabaseRequest()
  .DatabaseConnect = Connect
  .RecordSourceType = qvSQL
  .SQL = "SELECT Number, Customer, Product, Quantity FROM Orders WHERE Quantity > 20"
  .RecordsetType = qvDYNASET
End With
' Typing in the last row starts a record, and leaving that row stores it.
Grid.AddRow = True
sheet.RefreshExternalData

' A list offers the first column of its records.
Set request = CreateObject("QUORVEXODBC.OCXDATABASEREQUEST")
request.DatabaseConnect = Connect
request.RecordSourceType = qvSQL
request.SQL = "SELECT DISTINCT Product FROM Orders ORDER BY Product"
Set products = CreateObject("QUORVEXODBC.OCXVALIDSTRINGS")
products.SetDatabaseRequest request
Grid.RegisterValidStringObject "Products", products
products.RefreshExternalData

sheet.Column(3).CellType = qvDropListCell
sheet.Column(3).SetValidStringObject products
