/*
 * Builds the six fixed template texts and gives out references to them. They live in one
 * function-local object that InitTemplateTexts fills and Template reads, so Template returns empty
 * arrays until the first fill. Each fill also points the exported sdf at the new test text, and
 * the object's destructor resets sdf, because sdf holds a bare pointer into memory owned here.
 */
#include "TemplateTexts.h"

// sdf itself is defined with the exports; the test text below is what it shows.
#include "VaskelApi.h"

#include <initializer_list>

namespace vaskel {
namespace {

struct Texts {
    QByteArray test, html, xhtml, php, java, start;
    // Unloading releases the texts; sdf must not point into them afterwards.
    ~Texts() { sdf = {"", 0}; }
};

Texts& texts() {
    static Texts t;
    return t;
}

// Puts a line feed between entries and, on request, one after the last: {"a", "b"} gives "a\nb\n"
// with finalLineFeed and "a\nb" without. An empty entry stays as an empty line; the flag, unlike a
// test for empty output, keeps the separator even after an empty first entry.
QByteArray Lines(std::initializer_list<const char*> lines, bool finalLineFeed) {
    QByteArray out;
    bool first = true;
    for (const char* line : lines) {
        if (!first) out += '\n';
        out += line;
        first = false;
    }
    if (finalLineFeed) out += '\n';
    return out;
}

} // namespace

void InitTemplateTexts() {
    Texts& t = texts();
    // Written as byte escapes because the source file's own encoding would store these letters
    // differently.
    t.test = QByteArray("\xCF\xF0\xEE\xE2\xE5\xF0\xEA\xE0");  // "Проверка"
    t.start = QByteArray("Start Orvik.1");
    t.html = Lines({R"(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)",
                    "<html>",
                    "<head>",
                    " <title></title>",
                    R"( <meta http-equiv="Content-Type" content="text/html">)",
                    R"( <meta name="KeyWords" content="">)",
                    R"( <meta name="Description" content="">)",
                    R"( <meta name="Author" content="">)",
                    R"( <meta name="Generator" content="Text Editor Orvik.1">)",
                    "</head>",
                    "<body>",
                    "",
                    "</body>",
                    "</html>"},
                   true);
    t.xhtml = Lines({R"(<?xml version="1.0" encoding="UTF-8"?>)",
                     R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN">)",
                     R"(<html xmlns="" xml:lang="en" lang="en">)",
                     "<head>",
                     " <title></title>",
                     R"( <meta http-equiv="Content-Type" content="text/xml" />)",
                     R"( <meta name="KeyWords" content="" />)",
                     R"( <meta name="Description" content="" />)",
                     R"( <meta name="Author" content="" />)",
                     R"( <meta name="Generator" content="Text Editor Orvik.1" />)",
                     "</head>",
                     "<body>",
                     "",
                     "</body>",
                     "</html>"},
                    true);
    t.php = Lines({"<html>", " <head>", "<title></title>", " </head>", " <body>", " <?php", " ", " ?>", "  </body>", "</html>"},
                  false);
    t.java = Lines({"class Hello {", "  public static void main(String args[])", "   {", R"(     System.out.println("");)", " ",
                    "   }", "}"},
                   false);
    // Has to follow the assignment of t.test, which can release the buffer sdf pointed into. The
    // length is in bytes, here 8 for eight one-byte letters.
    sdf.data = t.test.constData();
    sdf.length = static_cast<size_t>(t.test.size());
}

const QByteArray& Template(TemplateText which) {
    const Texts& t = texts();
    switch (which) {
    case TemplateText::Test: return t.test;
    case TemplateText::Html: return t.html;
    case TemplateText::Xhtml: return t.xhtml;
    case TemplateText::Php: return t.php;
    case TemplateText::Java: return t.java;
    case TemplateText::Start: return t.start;
    }
    // Reached only by a value outside the enumeration; the switch covers every named one.
    return t.test;
}

} // namespace vaskel
