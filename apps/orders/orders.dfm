object OrdersForm: TForm
  Left = 0
  Top = 0
  Width = 800
  Height = 540
  Caption = 'Qorv Calendar orders'
  object Orders: TTable
    DatabaseName = 'QorvOrders'
    TableName = 'orders'
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object Navigator: TDBNavigator
    Left = 8
    Top = 8
    Width = 300
    Height = 25
    DataSource = OrdersSource
  end
  object OrdersGrid: TDBGrid
    Left = 8
    Top = 41
    Width = 424
    Height = 491
    Anchors = [akLeft, akTop, akRight, akBottom]
    Columns.Items = (
      ('id' 'Order' 60)
      ('customer' 'Customer' 200)
      ('shipdate' 'Ships' 130))
    DataSource = OrdersSource
  end
  object CustomerLabel: TLabel
    Left = 440
    Top = 12
    Anchors = [akTop, akRight]
    Caption = '&Customer'
    FocusControl = CustomerEdit
  end
  object CustomerEdit: TDBEdit
    Left = 520
    Top = 8
    Width = 272
    Anchors = [akTop, akRight]
    DataField = 'customer'
    DataSource = OrdersSource
  end
  object ShipLabel: TLabel
    Left = 440
    Top = 44
    Anchors = [akTop, akRight]
    Caption = 'Ships on'
  end
  object ShipCalendar: TDBFullCalendarLight
    Left = 440
    Top = 62
    Width = 352
    Height = 220
    Anchors = [akTop, akRight]
    DataField = 'shipdate'
    DataSource = OrdersSource
  end
  object BusyLabel: TLabel
    Left = 440
    Top = 292
    Anchors = [akTop, akRight]
    Caption = 'Days on which orders ship'
  end
  object BusyCalendar: TDBQFullCalendarLight
    Left = 440
    Top = 310
    Width = 352
    Height = 222
    Anchors = [akTop, akRight, akBottom]
    LookUpTable = Orders
    LookUpField = 'shipdate'
  end
end
