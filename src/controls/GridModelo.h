#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rows a grid shows: headings and rows of text, served on demand to the grid's view. Once
// rows are given, one empty row follows the last of them: the append row, labelled with its
// number and "*", which cannot be selected.
class CGridModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CGridModelo(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The rows belong to the caller and must outlive the grid's use of them.
    void SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas);
    const QStringList& GetCabecalhos() const { return m_Cabecalhos; }
    // The data rows, the append row left out.
    int GetNumLinhas() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_Cabecalhos;
    const std::vector<QStringList>* m_pLinhas = nullptr;
};
