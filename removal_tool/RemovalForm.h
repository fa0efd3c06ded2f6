#pragma once
#include <QWidget>
class TRemovalForm : public QWidget {
    Q_OBJECT
public:
    explicit TRemovalForm(QWidget* parent = nullptr);
};
