{ The oracle of the platform's Variant and formatting tables.
  Reads one case a line from standard input (fields separated by tabs,
  with \t \n \\ escapes) and writes one result line for each, flushed, so
  that generate.py can restart it after a run-time error that no exception
  handler catches. Build: fpc -O1 oracle.pas (generate.py does it).

  Values are written as TYPECODE:TEXT, TEXT being the value's VarToStr, or
  for floating-point values the 17-digit scientific form (exact). Errors are
  written as !ClassName: message. }
program oracle;

{$mode objfpc}{$H+}

uses
  cwstring, SysUtils, Variants, Math;

function Unescape(const s: string): string;
var
  i: Integer;
begin
  Result := '';
  i := 1;
  while i <= Length(s) do
  begin
    if (s[i] = '\') and (i < Length(s)) then
    begin
      Inc(i);
      case s[i] of
        't': Result := Result + #9;
        'n': Result := Result + #10;
        'r': Result := Result + #13;
      else
        Result := Result + s[i];
      end;
    end
    else
      Result := Result + s[i];
    Inc(i);
  end;
end;

function Escape(const s: string): string;
var
  i: Integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    case s[i] of
      #9: Result := Result + '\t';
      #10: Result := Result + '\n';
      #13: Result := Result + '\r';
      '\': Result := Result + '\\';
    else
      Result := Result + s[i];
    end;
end;

procedure Split(const line: string; out parts: array of string; out n: Integer);
var
  i, start: Integer;
begin
  n := 0;
  start := 1;
  for i := 1 to Length(line) + 1 do
    if (i > Length(line)) or (line[i] = #9) then
    begin
      if n <= High(parts) then
        parts[n] := Unescape(Copy(line, start, i - start));
      Inc(n);
      start := i + 1;
    end;
end;

var
  CFmt: TFormatSettings;

function ExactFloat(d: Double): string;
begin
  { 17 significant digits identify a double exactly. }
  Result := FloatToStrF(d, ffExponent, 17, 0, CFmt);
end;

{ A value from its encoding: E, N, I:3, SI:3 (Smallint), SH:3 (ShortInt),
  BY:3, W:3, LW:3, I64:3, SG:1.5 (Single), D:1.5, C:1.5 (Currency),
  DT:1.5 (Date), S:text (String), O:text (OleStr), B:1 / B:0. }
function Decode(const s: string): Variant;
var
  tag, body: string;
  p: Integer;
begin
  p := Pos(':', s);
  if p = 0 then
  begin
    tag := s;
    body := '';
  end
  else
  begin
    tag := Copy(s, 1, p - 1);
    body := Copy(s, p + 1, MaxInt);
  end;
  if tag = 'E' then Result := Unassigned
  else if tag = 'N' then Result := Null
  else if tag = 'I' then Result := LongInt(StrToInt(body))
  else if tag = 'SI' then Result := SmallInt(StrToInt(body))
  else if tag = 'SH' then Result := ShortInt(StrToInt(body))
  else if tag = 'BY' then Result := Byte(StrToInt(body))
  else if tag = 'W' then Result := Word(StrToInt(body))
  else if tag = 'LW' then Result := LongWord(StrToInt64(body))
  else if tag = 'I64' then Result := StrToInt64(body)
  else if tag = 'SG' then Result := Single(StrToFloat(body, CFmt))
  else if tag = 'D' then Result := Double(StrToFloat(body, CFmt))
  else if tag = 'C' then Result := Currency(StrToFloat(body, CFmt))
  else if tag = 'DT' then Result := VarFromDateTime(StrToFloat(body, CFmt))
  else if tag = 'S' then Result := AnsiString(body)
  else if tag = 'O' then Result := WideString(UTF8Decode(body))
  else if tag = 'B' then Result := body = '1'
  else raise Exception.Create('bad value encoding ' + s);
end;

function Encode(const v: Variant): string;
var
  t: Integer;
begin
  t := VarType(v);
  case t of
    varSingle, varDouble, varDate:
      Result := IntToStr(t) + ':' + ExactFloat(Double(v));
    varCurrency:
      Result := IntToStr(t) + ':' + ExactFloat(Double(Currency(v)));
    varOleStr:
      Result := IntToStr(t) + ':' + Escape(UTF8Encode(WideString(v)));
  else
    Result := IntToStr(t) + ':' + Escape(VarToStr(v));
  end;
end;

function DoOp(const op: string; const a, b: Variant): Variant;
begin
  if op = '+' then Result := a + b
  else if op = '-' then Result := a - b
  else if op = '*' then Result := a * b
  else if op = '/' then Result := a / b
  else if op = 'div' then Result := a div b
  else if op = 'mod' then Result := a mod b
  else if op = 'shl' then Result := a shl b
  else if op = 'shr' then Result := a shr b
  else if op = 'and' then Result := a and b
  else if op = 'or' then Result := a or b
  else if op = 'xor' then Result := a xor b
  else raise Exception.Create('bad op ' + op);
end;

function DoCmp(const op: string; const a, b: Variant): Boolean;
begin
  if op = '=' then Result := a = b
  else if op = '<>' then Result := a <> b
  else if op = '<' then Result := a < b
  else if op = '<=' then Result := a <= b
  else if op = '>' then Result := a > b
  else if op = '>=' then Result := a >= b
  else raise Exception.Create('bad comparison ' + op);
end;

function DoConv(const target: string; const v: Variant): string;
begin
  if target = 'bool' then Result := BoolToStr(Boolean(v), True)
  else if target = 'int' then Result := IntToStr(LongInt(v))
  else if target = 'int64' then Result := IntToStr(Int64(v))
  else if target = 'double' then Result := ExactFloat(Double(v))
  else if target = 'str' then Result := Escape(VarToStr(v))
  else if target = 'date' then Result := ExactFloat(VarToDateTime(v))
  else if target = 'type' then Result := IntToStr(VarType(v))
  else raise Exception.Create('bad target ' + target);
end;

{ Format arguments: i:3 (Integer), I:3 (Int64), d:1.5 (Extended from a
  double), c:1.5 (Currency), s:text (AnsiString), b:1 (Boolean),
  v:ENCODED (a Variant). }
var
  FArgExt: array[0..15] of Extended;
  FArgCur: array[0..15] of Currency;
  FArgI64: array[0..15] of Int64;
  FArgStr: array[0..15] of AnsiString;
  FArgVar: array[0..15] of Variant;

procedure MakeArg(const s: string; k: Integer; out r: TVarRec);
var
  tag, body: string;
  p: Integer;
begin
  p := Pos(':', s);
  tag := Copy(s, 1, p - 1);
  body := Copy(s, p + 1, MaxInt);
  if tag = 'i' then
  begin
    r.VType := vtInteger;
    r.VInteger := StrToInt(body);
  end
  else if tag = 'I' then
  begin
    FArgI64[k] := StrToInt64(body);
    r.VType := vtInt64;
    r.VInt64 := @FArgI64[k];
  end
  else if tag = 'd' then
  begin
    FArgExt[k] := Double(StrToFloat(body, CFmt));
    r.VType := vtExtended;
    r.VExtended := @FArgExt[k];
  end
  else if tag = 'c' then
  begin
    FArgCur[k] := StrToFloat(body, CFmt);
    r.VType := vtCurrency;
    r.VCurrency := @FArgCur[k];
  end
  else if tag = 's' then
  begin
    FArgStr[k] := body;
    r.VType := vtAnsiString;
    r.VAnsiString := Pointer(FArgStr[k]);
  end
  else if tag = 'b' then
  begin
    r.VType := vtBoolean;
    r.VBoolean := body = '1';
  end
  else if tag = 'v' then
  begin
    FArgVar[k] := Decode(body);
    r.VType := vtVariant;
    r.VVariant := @FArgVar[k];
  end
  else
    raise Exception.Create('bad argument ' + s);
end;

const
  CmpOps: array[0..5] of string = ('=', '<>', '<', '<=', '>', '>=');

function RunCase(const parts: array of string; n: Integer): string;
var
  kind: string;
  args: array of TVarRec;
  k: Integer;
  d: Double;
begin
  kind := parts[0];
  if kind = 'FF' then
    Result := Escape(FormatFloat(parts[1], Double(StrToFloat(parts[2], CFmt))))
  else if kind = 'FS' then
  begin
    d := StrToFloat(parts[1], CFmt);
    Result := Escape(FloatToStr(d));
  end
  else if kind = 'FMT' then
  begin
    SetLength(args, n - 2);
    for k := 2 to n - 1 do
      MakeArg(parts[k], k - 2, args[k - 2]);
    Result := Escape(Format(parts[1], args));
  end
  else if kind = 'FDT' then
    Result := Escape(FormatDateTime(parts[1], StrToFloat(parts[2], CFmt)))
  else if kind = 'DTS' then
    Result := Escape(DateTimeToStr(StrToFloat(parts[1], CFmt)))
  else if kind = 'STF' then
    Result := ExactFloat(StrToFloat(parts[1]))
  else if kind = 'STI' then
    Result := IntToStr(StrToInt(parts[1]))
  else if kind = 'STD' then
    Result := ExactFloat(StrToDate(parts[1]))
  else if kind = 'STT' then
    Result := ExactFloat(StrToTime(parts[1]))
  else if kind = 'STDT' then
    Result := ExactFloat(StrToDateTime(parts[1]))
  else if kind = 'OP' then
    Result := Encode(DoOp(parts[1], Decode(parts[2]), Decode(parts[3])))
  else if kind = 'CMP' then
  begin
    { all six comparisons: = <> < <= > >= as T or F }
    Result := '';
    for k := 0 to 5 do
      if DoCmp(CmpOps[k], Decode(parts[1]), Decode(parts[2])) then
        Result := Result + 'T'
      else
        Result := Result + 'F';
  end
  else if kind = 'NEG' then
    Result := Encode(-Decode(parts[1]))
  else if kind = 'NOT' then
    Result := Encode(not Decode(parts[1]))
  else if kind = 'CONV' then
    Result := DoConv(parts[1], Decode(parts[2]))
  else
    raise Exception.Create('bad kind ' + kind);
end;

var
  line: string;
  parts: array[0..31] of string;
  n: Integer;
  res: string;
begin
  CFmt := DefaultFormatSettings;
  CFmt.DecimalSeparator := '.';
  CFmt.ThousandSeparator := ',';
  { The fixed settings of the platform (kboSysUtils.h). }
  DefaultFormatSettings.DecimalSeparator := '.';
  DefaultFormatSettings.ThousandSeparator := ',';
  DefaultFormatSettings.DateSeparator := '-';
  DefaultFormatSettings.TimeSeparator := ':';
  DefaultFormatSettings.ShortDateFormat := 'yyyy/mm/dd';
  DefaultFormatSettings.LongDateFormat := 'd mmmm yyyy';
  DefaultFormatSettings.ShortTimeFormat := 'hh:nn';
  DefaultFormatSettings.LongTimeFormat := 'hh:nn:ss';
  DefaultFormatSettings.TimeAMString := 'AM';
  DefaultFormatSettings.TimePMString := 'PM';
  DefaultFormatSettings.CurrencyString := '$';
  DefaultFormatSettings.CurrencyFormat := 0;
  DefaultFormatSettings.NegCurrFormat := 1;
  DefaultFormatSettings.CurrencyDecimals := 2;
  DefaultFormatSettings.TwoDigitYearCenturyWindow := 50;
  while not EOF(Input) do
  begin
    ReadLn(line);
    Split(line, parts, n);
    try
      res := RunCase(parts, n);
    except
      on e: Exception do
        res := '!' + e.ClassName + ': ' + Escape(e.Message);
    end;
    WriteLn(res);
    Flush(Output);
  end;
end.
