#pragma once
// Windows-1251, the system's ANSI code page: conversion and its case rules.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace text {

// Every byte maps to one character; 0x98 (unassigned) maps to U+0098 so that
// all 256 bytes survive a round trip.
QChar Cp1251ToChar(unsigned char byte);
// Characters outside the code page become '?', as the system's conversion does.
bool CharToCp1251(QChar ch, unsigned char& byte);

QString FromCp1251(QByteArrayView bytes);
QByteArray ToCp1251(const QString& text, char replacement = '?');
// True when every character of the text has a Windows-1251 byte.
bool FitsCp1251(const QString& text);

// Upper and lower case as the ANSI case rules of Windows-1251 define them
// (Latin and Cyrillic letters, Ё/ё, the Ukrainian and Belarusian letters).
QString AnsiUpperCase(const QString& text);
QString AnsiLowerCase(const QString& text);
int AnsiCompareText(const QString& a, const QString& b);

} // namespace text
