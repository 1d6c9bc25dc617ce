#pragma once

#include <QListWidget>

#include <vector>

// A list box whose horizontal scroll extent is its widest string plus the width of an "X",
// kept as strings come and go.
class CHorizontalListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CHorizontalListBox(QWidget* parent = nullptr);

    // The new string's index.
    int AddString(const QString& texto);
    // The number of strings left; -1 when there is no such string.
    int DeleteString(int index);
    void ResetContent();
    // The widest string's width plus an "X", 0 plus the "X" when the list is empty.
    int GetHorizontalExtent() const { return m_nExtensao; }

private:
    int Largura(const QString& texto) const;
    void ActualizaExtensao();

    // The strings' widths, ascending.
    std::vector<int> m_Larguras;
    int m_nExtensao = 0;
};
