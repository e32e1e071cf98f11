#!/usr/bin/python3
"""Writes the product workbooks the reader and import tests read, in every
format the import takes. Run once from this folder; the files are committed.
Needs the Debian packages python3-xlwt and python3-xlsxwriter."""
import zipfile

import xlsxwriter
import xlwt

# Row by row; ("n", x) is a number cell, a plain string a text cell, None empty.
ROWS = [
    ["Barkod", "Ürün Adı", "Satış Fiyatı", "Alış Fiyatı", "KDV", "Birim"],
    ["8690000000017", "ELMA", ("n", 12.5), "10,25", ("n", 8), "KG"],
    [("n", 8691234567895), "ŞEKER", "12.50", "1.234,50", ("n", 18), "ADET"],
    [],
    ["8690000000024", "ÇAY", ("n", 4.75), ("n", 3.5), ("n", 1), "PAKET"],
    [None, "LİMON", None, None, None, None],
    ["8690000000031", "KÖTÜ", "12,5 TL", ("n", 5), ("n", 8), "ADET"],
]
# A second sheet that the import must not read.
OTHER = [["başka sayfa", ("n", 99)]]


def cells(rows):
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is not None:
                yield r, c, v


def write_xls(path):
    book = xlwt.Workbook(encoding="utf-8")
    for name, rows in (("Ürünler", ROWS), ("Diğer", OTHER)):
        sheet = book.add_sheet(name)
        for r, c, v in cells(rows):
            sheet.write(r, c, v[1] if isinstance(v, tuple) else v)
    book.save(path)


def write_xlsx(path):
    book = xlsxwriter.Workbook(path)
    for name, rows in (("Ürünler", ROWS), ("Diğer", OTHER)):
        sheet = book.add_worksheet(name)
        for r, c, v in cells(rows):
            if isinstance(v, tuple):
                sheet.write_number(r, c, v[1])
            else:
                sheet.write_string(r, c, v)
    book.close()


def ods_cell(v):
    if v is None:
        return "<table:table-cell/>"
    if isinstance(v, tuple):
        return ('<table:table-cell office:value-type="float" office:value="%r">'
                "<text:p>%r</text:p></table:table-cell>" % (v[1], v[1]))
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
            "</table:table-cell>" % v)


def ods_table(name, rows):
    out = ['<table:table table:name="%s">' % name]
    for row in rows:
        if not row:
            out.append('<table:table-row><table:table-cell '
                       'table:number-columns-repeated="6"/></table:table-row>')
        else:
            out.append("<table:table-row>%s</table:table-row>"
                       % "".join(ods_cell(v) for v in row))
    out.append("</table:table>")
    return "".join(out)


def write_ods(path):
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
    content = ('<?xml version="1.0" encoding="UTF-8"?>'
               '<office:document-content %s office:version="1.2"><office:body>'
               "<office:spreadsheet>%s%s</office:spreadsheet></office:body>"
               "</office:document-content>"
               % (ns, ods_table("Ürünler", ROWS), ods_table("Diğer", OTHER)))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:'
                'xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type='
                '"application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" '
                'manifest:media-type="text/xml"/></manifest:manifest>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)


def csv_text(v, sep):
    if v is None:
        return ""
    if isinstance(v, tuple):
        n = v[1]
        text = str(int(n)) if float(n).is_integer() else repr(n)
        return text.replace(".", ",") if sep == ";" else text
    if sep in v or '"' in v:
        return '"%s"' % v.replace('"', '""')
    return v


def write_csv(path, sep, encoding):
    lines = [sep.join(csv_text(v, sep) for v in row) for row in ROWS]
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


write_xls("urunler.xls")
write_xlsx("urunler.xlsx")
write_ods("urunler.ods")
# Turkish Windows export: ";" between cells, "," in numbers, code page 1254.
write_csv("urunler.csv", ";", "cp1254")
# A "," separated export in UTF-8 with a byte order mark, text quoted.
write_csv("urunler_virgul.csv", ",", "utf-8-sig")
