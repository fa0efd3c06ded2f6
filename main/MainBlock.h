#pragma once
// The main block's start: the one sequence that the program and its journeys run.
#include <QStringList>
#include <memory>

class TMainForm;

// Creates and shows the main window as the program starts it. When building the window
// fails, the start error is shown and null comes back.
std::unique_ptr<TMainForm> StartMainWindow(const QStringList& arguments);
// "Error Starting Orvik.1" and the companion library's error report.
void ReportStartError();
