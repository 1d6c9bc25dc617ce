#pragma once

#include "controls/BrowseForFolder.h"

// The folder picker that opens on a given folder and shows the selected folder's path as its
// status text.
class CSBDestination : public CBrowseForFolder {
public:
    CSBDestination(QWidget* owner, int titulo);

    void SetInitialFolder(const QString& pasta) { m_sPastaInicial = pasta; }
    const QString& GetInitialFolder() const { return m_sPastaInicial; }

protected:
    void OnInit() override;
    void OnSelChanged(const QString& pasta) override;

private:
    QString m_sPastaInicial;
};
