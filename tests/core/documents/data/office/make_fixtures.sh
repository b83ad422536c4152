#!/usr/bin/env bash
# Remakes the office fixtures of this folder from sample.fodt and book.fods with LibreOffice, and
# what LibreOffice itself exports from them (text and CSV), the expected outputs of the tests.
# Needs soffice (libreoffice-writer-nogui, libreoffice-calc-nogui); run it by hand, not in CI.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
lo() { soffice -env:UserInstallation="file://$profile" --headless "$@" >/dev/null; }

lo --convert-to docx:"MS Word 2007 XML" sample.fodt
lo --convert-to odt sample.fodt
lo --convert-to pdf:writer_pdf_Export sample.fodt
lo --convert-to xlsx:"Calc MS Excel 2007 XML" book.fods

# Expected outputs, each exported from the converted file itself.
work=$(mktemp -d)
cp sample.docx "$work/sample-docx.docx"
cp sample.odt "$work/sample-odt.odt"
lo --convert-to "txt:Text (encoded):UTF8" --outdir "$work" "$work/sample-docx.docx" "$work/sample-odt.odt"
mv "$work/sample-docx.txt" sample.docx.expected.txt
mv "$work/sample-odt.txt" sample.odt.expected.txt
# CSV of every sheet: comma, double quote, UTF-8, text as shown, one file per sheet.
cp book.xlsx "$work/book.xlsx"
lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1' \
   --outdir "$work" "$work/book.xlsx"
mv "$work/book-Data.csv" book-Data.expected.csv
mv "$work/book-Second.csv" book-Second.expected.csv
rm -rf "$work"
