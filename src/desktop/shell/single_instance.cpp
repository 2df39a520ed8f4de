/*
 * Gives each running copy of the program a number by taking the first free lock file in a folder,
 * and asks the user whether to go on beside another copy. The InstanceLock has to live as long as
 * the program, since destroying its QLockFile frees the number.
 */
#include "desktop/shell/single_instance.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QLabel>

#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

constexpr int kMaxNumberedCopies = 10;

class TWarnMultCopy : public TDlgForm {
 public:
  TWarnMultCopy() : TDlgForm("Warning", QDialogButtonBox::Yes | QDialogButtonBox::No) {
    Body()->addWidget(new QLabel(Caption(Msg::AlreadyRunningQuestion)), 0, Qt::AlignHCenter);
    Body()->addWidget(no_more_warnings_);
  }

  bool NoMultWarning() const { return no_more_warnings_->isChecked(); }

 private:
  QCheckBox* no_more_warnings_ = new QCheckBox("Do not show this dialog next time");
};

QString Numbered(const QString& name, int number) {
  // The first copy has the plain name, the second "ZOR(2)".
  return number == 1 ? name : QString("%1(%2)").arg(name).arg(number);
}

}  // namespace

InstanceLock::InstanceLock(const Path& folder) {
  const QDir locks(PathToQString(folder));
  locks.mkpath(".");
  for (number_ = 1; number_ <= kMaxNumberedCopies; ++number_) {
    lock_ = std::make_unique<QLockFile>(locks.filePath(Numbered("ZORApp", number_) + ".lock"));
    lock_->setStaleLockTime(0);  // stale only when its process is gone
    // A lock that cannot be made at all is no sign of another copy.
    if (lock_->tryLock() || lock_->error() != QLockFile::LockFailedError) return;
  }
  // With all ten locks taken the loop ends at 11; this copy then holds no lock and goes by the
  // number 2.
  number_ = 2;
}

QString InstanceLock::InstanceTitle() const { return Numbered("ZOR", number_); }

bool CheckSingleInstance(const InstanceLock& lock) {
  if (lock.IsFirst()) return true;
  const Path marker = SettingsFolder() / "ZOR.NWM";
  // One beside the program answers for every user.
  if (FileExists(marker) || FileExists(g_folders.StartFolder / "ZOR.NWM")) return true;
  TWarnMultCopy dialog;
  if (!dialog.ShowModal()) return false;
  // Reached only after Yes, so a tick given along with No is not kept.
  if (dialog.NoMultWarning()) {
    // Only the marker's existence is tested later. If it cannot be written, the error is shown and
    // the program still starts.
    if (const IOError error = ReplaceFile(marker, "N\r\n"); error != IOError::None)
      ShowIOError(error, marker);
  }
  return true;
}

}  // namespace zor
