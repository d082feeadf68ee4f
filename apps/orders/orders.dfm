object OrdersForm: TForm
  Left = 0
  Top = 0
  Width = 800
  Height = 540
  Caption = 'Qorv Calendar orders'
  Constraints.MinHeight = 540
  Constraints.MinWidth = 640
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
    TabOrder = 0
    DataSource = OrdersSource
  end
  object OrdersGrid: TDBGrid
    Left = 8
    Top = 41
    Width = 424
    Height = 491
    Anchors = [akLeft, akTop, akRight, akBottom]
    TabOrder = 1
    Columns.Items = (
      (
        'id'
        'Order'
        60)
      (
        'customer'
        'Customer'
        200)
      (
        'shipdate'
        'Ships'
        130))
    DataSource = OrdersSource
  end
  object CustomerLabel: TLabel
    Left = 440
    Top = 12
    Width = 56
    Height = 14
    Anchors = [akTop, akRight]
    ParentColor = True
    TabOrder = 2
    Caption = '&Customer'
    FocusControl = CustomerEdit
  end
  object CustomerEdit: TDBEdit
    Left = 520
    Top = 8
    Width = 272
    Height = 22
    Anchors = [akTop, akRight]
    TabOrder = 3
    DataField = 'customer'
    DataSource = OrdersSource
  end
  object ShipLabel: TLabel
    Left = 440
    Top = 44
    Width = 50
    Height = 14
    Anchors = [akTop, akRight]
    ParentColor = True
    TabOrder = 4
    Caption = 'Ships on'
  end
  object ShipCalendar: TDBFullCalendarLight
    Left = 440
    Top = 62
    Width = 352
    Height = 220
    Anchors = [akTop, akRight]
    WeekEnd = [SunDay, SaturDay]
    DataField = 'shipdate'
    DataSource = OrdersSource
  end
  object BusyLabel: TLabel
    Left = 440
    Top = 292
    Width = 152
    Height = 14
    Anchors = [akTop, akRight]
    ParentColor = True
    TabOrder = 6
    Caption = 'Days on which orders ship'
  end
  object BusyCalendar: TDBQFullCalendarLight
    Left = 440
    Top = 310
    Width = 352
    Height = 222
    Anchors = [akTop, akRight]
    WeekEnd = [SunDay, SaturDay]
    LookUpTable = Orders
    LookUpField = 'shipdate'
    QueryMode = qmBackground
  end
end
