#!/usr/bin/env python3
"""Writes the seed PDFs of the source fuzz targets (split, delete, edit).

Each seed is small and shows one shape a user's source may take: the
ordinary ones (classic table, cross-reference and object streams,
encrypted with a password) and damaged or hostile ones (truncated, wrong
offsets, loops in the page tree, absurd counts and lengths). The
encrypted seeds are made with qpdf; their user password is "user", the
owner password "owner" (the fuzz targets try both).

Run from anywhere: the files land in fuzz/seeds/split, delete and edit.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "support"))
from handmade_pdf import build, stream  # noqa: E402
TARGETS = ["split", "delete", "edit"]


def content(label):
    return b"BT /F1 18 Tf 72 700 Td (%s) Tj ET 0 0 1 rg 72 72 100 50 re f" % label


def plain_objects(pages=3):
    o = {}
    kids = b" ".join(b"%d 0 R" % (10 + i) for i in range(pages))
    o[1] = b"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>"
    o[2] = b"<< /Type /Pages /Kids [" + kids + b"] /Count %d /MediaBox [0 0 612 792] >>" % pages
    o[3] = b"<< /Font << /F1 4 0 R >> /ProcSet [/PDF /Text] >>"
    o[4] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    o[5] = b"<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>"
    o[6] = b"<< /Title (First) /Parent 5 0 R /Dest [10 0 R /Fit] >>"
    o[7] = b"<< /Title (Seed) /Producer (hand) >>"
    for i in range(pages):
        rotate = b" /Rotate 90" if i == 1 else b""
        o[10 + i] = b"<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents %d 0 R%s >>" % (40 + i, rotate)
        o[40 + i] = stream(b"", content(b"Page %d" % (i + 1)), compress=i % 2 == 1)
    return o


def plain():
    return build(plain_objects(), info=7)


def many_pages():
    # 25 pages: the delete target removes 10-19 as the benchmark does.
    return build(plain_objects(25), info=7)


def xref_stream():
    """Pages and resources inside an object stream, found by an xref stream."""
    inner = {2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
             3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 7 0 R >>",
             4: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 8 0 R >>",
             5: b"<< /Font << /F1 6 0 R >> >>",
             6: b"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}
    head, body = b"", b""
    for num in sorted(inner):
        head += b"%d %d " % (num, len(body))
        body += inner[num] + b"\n"
    objstm_data = head + body
    out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}

    def add(num, text):
        offsets[num] = len(out)
        out.extend(b"%d 0 obj\n" % num + text + b"\nendobj\n")

    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    add(7, stream(b"", content(b"Stream one"), compress=True))
    add(8, stream(b"", content(b"Stream two")))
    add(9, stream(b"/Type /ObjStm /N %d /First %d" % (len(inner), len(head)), objstm_data, compress=True))
    xref_at = len(out)
    rows = b""
    for num in range(0, 11):
        if num == 0:
            rows += bytes([0, 0, 0, 0xFF])
        elif num in inner:
            rows += bytes([2, 0, 9, sorted(inner).index(num)])
        elif num in offsets:
            rows += bytes([1]) + offsets[num].to_bytes(2, "big") + bytes([0])
        elif num == 10:
            rows += bytes([1]) + xref_at.to_bytes(2, "big") + bytes([0])
        else:
            rows += bytes([0, 0, 0, 0])
    out += b"10 0 obj\n" + stream(b"/Type /XRef /Size 11 /W [1 2 1] /Root 1 0 R", rows, compress=True)
    out += b"\nendobj\nstartxref\n%d\n%%%%EOF\n" % xref_at
    return bytes(out)


def truncated():
    data = plain()
    return data[: len(data) * 2 // 3]


def broken_xref():
    return build(plain_objects(), info=7, shift=5)


def no_xref():
    data = plain()
    return data[: data.index(b"xref")]


def cyclic_parent():
    o = plain_objects()
    # Page 11's parent is a node that is its own parent; page 12 inherits
    # its resources through a two-node loop.
    o[11] = b"<< /Type /Page /Parent 20 0 R /Contents 41 0 R >>"
    o[20] = b"<< /Type /Pages /Parent 20 0 R /Kids [11 0 R] /Count 1 >>"
    o[12] = b"<< /Type /Page /Parent 21 0 R /Contents 42 0 R >>"
    o[21] = b"<< /Type /Pages /Parent 22 0 R >>"
    o[22] = b"<< /Type /Pages /Parent 21 0 R >>"
    return build(o, info=7)


def cyclic_kids():
    o = plain_objects()
    o[2] = b"<< /Type /Pages /Kids [10 0 R 2 0 R 23 0 R 11 0 R] /Count 4 /MediaBox [0 0 612 792] >>"
    o[23] = b"<< /Type /Pages /Parent 2 0 R /Kids [23 0 R 2 0 R 12 0 R] /Count 3 >>"
    return build(o)


def huge_count():
    o = plain_objects()
    o[2] = b"<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 2147483647 /MediaBox [0 0 612 792] >>"
    return build(o)


def negative_count():
    o = plain_objects()
    o[2] = b"<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count -5 >>"
    return build(o)


def bad_length():
    o = plain_objects()
    o[40] = stream(b"", content(b"Long"), length=b"99999999")
    o[41] = stream(b"", content(b"Negative"), length=b"-20")
    o[42] = stream(b"", content(b"Missing"), length=b"77 0 R")
    o[43] = stream(b"", content(b"Self"), length=b"43 0 R")
    o[12] = b"<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents [42 0 R 43 0 R] >>"
    return build(o)


def hostile_values():
    o = plain_objects()
    o[10] = (b"<< /Type /Page /Parent 2 0 R /Resources 30 0 R /Contents 40 0 R "
             b"/PieceInfo << /A 2000000000 0 R /B -3 0 R /C 31 0 R /D 11 0 R /E 2 0 R >> "
             b"/Annots [32 0 R 33 0 R] /B [34 0 R] >>")
    o[30] = b"<< /Font << /F1 4 0 R >> /Self 30 0 R /Up 10 0 R >>"
    o[31] = b"[" * 600 + b"1" + b"]" * 600
    o[32] = b"<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 11 0 R /Dest [12 0 R /XYZ 0 0 0] >>"
    o[33] = b"<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 10 0 R /Parent 35 0 R >>"
    o[34] = b"<< /Type /Bead /T 36 0 R /N 34 0 R /V 34 0 R /P 10 0 R >>"
    o[35] = b"<< /FT /Tx /Kids [33 0 R 35 0 R] /T (field) >>"
    o[36] = b"<< /Type /Thread /F 34 0 R >>"
    o[1] = (b"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /AcroForm << /Fields [35 0 R] >> "
            b"/Threads [36 0 R] /StructTreeRoot 37 0 R /Names 38 0 R >>")
    o[37] = b"<< /Type /StructTreeRoot /K [37 0 R << /Pg 10 0 R /K 0 >>] /ParentTree 37 0 R >>"
    o[38] = b"<< /Dests << /Names [(a) [11 0 R /Fit] (b) 38 0 R] >> >>"
    # Outline loop: each item is the other's /Next.
    o[5] = b"<< /Type /Outlines /First 6 0 R /Last 8 0 R /Count 2 >>"
    o[6] = b"<< /Title (A) /Parent 5 0 R /Next 8 0 R /Dest [10 0 R /Fit] >>"
    o[8] = b"<< /Title (B) /Parent 5 0 R /Next 6 0 R /Prev 6 0 R /First 8 0 R >>"
    return build(o, info=7)


def prev_loop():
    """An update whose /Prev names its own cross-reference table."""
    base = plain()
    extra = b"44 0 obj\n<< /Changed true >>\nendobj\n"
    at = len(base)
    xref = at + len(extra)
    tail = (b"xref\n0 1\n0000000000 65535 f \n44 1\n%010d 00000 n \n" % at +
            b"trailer\n<< /Size 45 /Root 1 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (xref, xref))
    return base + extra + tail


def bad_objstm():
    data = bytearray(xref_stream())
    # The object stream claims far more objects, starting past its end.
    return bytes(data).replace(b"/Type /ObjStm /N 5", b"/Type /ObjStm /N 999999999", 1)


def bad_xref_widths():
    data = xref_stream()
    return data.replace(b"/W [1 2 1]", b"/W [9 9 9] /Index [0 2147483647]", 1)


def huge_numbers():
    o = plain_objects()
    o[10] = b"<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 40 0 R /X 99999 0 R >>"
    return build(o, size=2147483647)


def shared_kids(page_first=True):
    """A page tree whose nodes are shared: 300 references to one node, each
    holding 300 references to the next. Walked as a tree it is 27 million
    nodes. With the page first, the reader finds it without entering the
    rest; with the page last, the reader itself walks all of it."""
    o = plain_objects(1)
    shared = b"20 0 R " * 300
    kids = b"10 0 R " + shared if page_first else shared + b"10 0 R"
    o[2] = b"<< /Type /Pages /Kids [" + kids + b"] /Count 1 /MediaBox [0 0 612 792] >>"
    o[20] = b"<< /Type /Pages /Kids [" + b"21 0 R " * 300 + b"] /Count 0 >>"
    o[21] = b"<< /Type /Pages /Kids [" + b"22 0 R " * 300 + b"] /Count 0 >>"
    o[22] = b"<< /Type /Pages /Kids [] /Count 0 >>"
    return build(o, info=7)


def update(base, body):
    """An update after `base`: an empty xref section plus `body` lines."""
    prev = int(base[base.rindex(b"startxref") + 10:].split()[0])
    return base + (b"xref\n0 1\n0000000000 65535 f \n" + body +
                   b"trailer\n<< /Size 44 /Root 1 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (prev, len(base)))


def freed_page():
    """An update frees page 11, which the page tree still lists."""
    return update(plain(), b"11 1\n0000000000 00001 f \n")


def prev_mid_table():
    base = plain()
    prev = int(base[base.rindex(b"startxref") + 10:].split()[0])
    return base + (b"xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 44 /Root 1 0 R /Prev %d >>\n"
                   b"startxref\n%d\n%%%%EOF\n" % (prev + 25, len(base)))


def odd_info():
    o = plain_objects()
    o[7] = (b"<< /Title /NameTitle /Author 42 /Subject [(a)] /Keywords (" + b"k" * 3000 +
            b") /Creator <FEFF00410042> /Producer (\\376\\377\\000A) >>")
    return build(o, info=7)


def odd_boxes():
    o = plain_objects()
    o[10] = (b"<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 40 0 R /MediaBox [0 0 0 0] "
             b"/CropBox [1e308 -1e308 5 5] /Rotate 45 >>")
    o[11] = b"<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 41 0 R /MediaBox [612 792 0 0] /Rotate -270 >>"
    o[12] = (b"<< /Type /Page /Parent 2 0 R /Resources 3 0 65535 R /Contents 1 0 R "
             b"/MediaBox [0 0 99999999 99999999] /Rotate 2147483647 >>")
    return build(o, info=7)


def zero_pages():
    return build({1: b"<< /Type /Catalog /Pages 2 0 R >>", 2: b"<< /Type /Pages /Kids [] /Count 0 >>"})


def page_as_stream():
    o = plain_objects()
    o[11] = stream(b"/Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R", b"junk")
    o[12] = b"<< /Type /Page /Parent 2 0 R /Resources 41 0 R /Contents 12 0 R /MediaBox [0 0 1e300 -1e300] >>"
    return build(o)


def other_handler():
    o = plain_objects()
    o[50] = b"<< /Filter /NotStandard /V 9 /R 9 /Length 4096 >>"
    return build(o, extra_trailer=b" /Encrypt 50 0 R /ID [(abc) (abc)]")


def odd_standard():
    """A Standard handler with values no writer makes."""
    o = plain_objects()
    o[50] = (b"<< /Filter /Standard /V 2 /R 3 /Length 4096 /P -1 "
             b"/O (short) /U <00112233> >>")
    return build(o, extra_trailer=b" /Encrypt 50 0 R /ID [<00> <>]")


def qpdf_encrypt(data, args):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.pdf"), os.path.join(tmp, "out.pdf")
        with open(src, "wb") as f:
            f.write(data)
        subprocess.run(["qpdf", "--static-id", "--static-aes-iv", "--allow-weak-crypto", "--encrypt"] + args + ["--", src, dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


def encrypted_seeds():
    base = plain()
    return {
        "enc-rc4-40.pdf": qpdf_encrypt(base, ["user", "owner", "40"]),
        "enc-rc4-128.pdf": qpdf_encrypt(base, ["user", "owner", "128", "--use-aes=n"]),
        "enc-aes-128.pdf": qpdf_encrypt(base, ["user", "owner", "128", "--use-aes=y"]),
        "enc-aes-256.pdf": qpdf_encrypt(base, ["user", "owner", "256"]),
        "enc-owner-only.pdf": qpdf_encrypt(base, ["", "owner", "128", "--print=none"]),
        "enc-objstm.pdf": qpdf_encrypt(xref_stream(), ["user", "owner", "128", "--use-aes=y"]),
    }


def main():
    seeds = {
        "plain.pdf": plain(),
        "many-pages.pdf": many_pages(),
        "xref-stream.pdf": xref_stream(),
        "truncated.pdf": truncated(),
        "broken-xref.pdf": broken_xref(),
        "no-xref.pdf": no_xref(),
        "cyclic-parent.pdf": cyclic_parent(),
        "cyclic-kids.pdf": cyclic_kids(),
        "huge-count.pdf": huge_count(),
        "negative-count.pdf": negative_count(),
        "bad-length.pdf": bad_length(),
        "hostile-values.pdf": hostile_values(),
        "prev-loop.pdf": prev_loop(),
        "bad-objstm.pdf": bad_objstm(),
        "bad-xref-widths.pdf": bad_xref_widths(),
        "huge-numbers.pdf": huge_numbers(),
        "shared-kids.pdf": shared_kids(),
        "shared-kids-page-last.pdf": shared_kids(page_first=False),
        "zero-pages.pdf": zero_pages(),
        "freed-page.pdf": freed_page(),
        "prev-mid-table.pdf": prev_mid_table(),
        "odd-info.pdf": odd_info(),
        "odd-boxes.pdf": odd_boxes(),
        "page-as-stream.pdf": page_as_stream(),
        "other-handler.pdf": other_handler(),
        "odd-standard.pdf": odd_standard(),
        "not-a-pdf.txt": b"hello, not a PDF\n",
    }
    if shutil.which("qpdf"):
        seeds.update(encrypted_seeds())
    for target in TARGETS:
        folder = os.path.join(HERE, "seeds", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
