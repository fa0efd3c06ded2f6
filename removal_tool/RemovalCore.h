#pragma once
// The work of the removal tool without its window: undoes the associations of the seven
// built-in document types and removes every user file type, one timer tick at a time.
// The archive, skin and dictionary registrations, the ProgID "Orvik.1_All", the "oldopen"
// values and the (then empty) user-type list key stay.
#include "settings/associations/FileAssociations.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace pirrune {

// Whether the user may have the user types removed. The registrations live in the shared
// registry store, so this holds when the process can write its HKEY_CLASSES_ROOT part.
bool IsAdministrator();

inline const QString kNoAssociationsText = QStringLiteral("Связей нет");
inline const QString kInstalled = QStringLiteral("install");
inline const QString kNotInstalled = QStringLiteral("noinstall");

class TRemovalCore {
public:
    explicit TRemovalCore(std::function<bool()> isAdministrator = IsAdministrator);

    // Read loop (Button25, Timer7): one user-type entry per tick, then the list is judged.
    void StartRead();
    void ReadTick();
    bool Reading() const { return read_.Running(); }

    // Removal cycles (Timer1, Button27, Timer8): each removes entry 1 and moves the rest down.
    bool CycleCanStart() const { return cycleDue_ && !Reading() && !CycleRunning(); }
    void StartCycle();
    void CycleTick();
    bool CycleRunning() const { return cycle_.Running(); }

    // Built-in pass (Button3): undoes every built-in type found associated.
    void BuiltinPass();

    // Finish test: the user types are done and a built-in pass has run to its end.
    bool Finished() const { return userTypesFinished_ && builtinPassDone_; }
    // Stops every loop for good (the window was closed).
    void Stop();

    // What could not be undone, in plain words for the user; empty when everything was.
    QString NotDoneReport() const;
    // Extensions (with their dot) whose association is still in place.
    QStringList LeftBuiltinTypes() const;
    const QStringList& LeftUserTypes() const { return leftUserTypes_; }

    // The progress bar's next position: steps of 10 that start over past 100.
    static int NextProgress(int position);

    QString Label3() const { return label3_; }
    const QStringList& ListBox3() const { return listBox3_; }
    const QStringList& ListBox4() const { return listBox4_; }
    QString StateLabel(int row) const { return stateLabels_[static_cast<size_t>(row)]; }

private:
    void judgeList();
    void readRowState(int row);
    // Without the right to the system part: drops the list entries whose extension no
    // longer names the user-type ProgID, with Explorer's per-user key; the rest stay.
    void removeUserPart();

    std::array<bool, 7> leftBuiltin_{};
    QStringList leftUserTypes_;

    std::function<bool()> isAdministrator_;
    associations::UserTypeReadLoop read_;
    associations::UserTypeRemovalLoop cycle_;
    QStringList listBox3_;
    QStringList listBox4_;
    std::array<QString, 7> stateLabels_;
    QString label3_ = kNoAssociationsText;
    std::optional<QString> previousList_;
    bool cycleDue_ = false;
    bool userTypesFinished_ = false;
    bool builtinPassDone_ = false;
};

} // namespace pirrune
