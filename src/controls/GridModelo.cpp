/*
 * Answers the view's questions from a vector of text rows that it points to but does not copy.
 * SetDados swaps headings and pointer inside a model reset, and after that the vector is read at
 * each call. No other change is signalled, so SetDados must be called again when the number of
 * rows changes.
 */
#include "controls/GridModelo.h"

void CGridModelo::SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas) {
    beginResetModel();
    m_Cabecalhos = cabecalhos;
    m_pLinhas = linhas;
    endResetModel();
}

int CGridModelo::GetNumLinhas() const {
    return m_pLinhas ? static_cast<int>(m_pLinhas->size()) : 0;
}

int CGridModelo::rowCount(const QModelIndex& parent) const {
    // Three rows give 4 and an empty vector gives 1, the append row alone; without a vector there
    // is no row at all.
    return parent.isValid() || !m_pLinhas ? 0 : GetNumLinhas() + 1;
}

int CGridModelo::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Cabecalhos.size());
}

QVariant CGridModelo::data(const QModelIndex& index, int role) const {
    // The append row has no element in the vector, so it must be turned away before the indexing
    // below.
    if (role != Qt::DisplayRole || !m_pLinhas || index.row() >= GetNumLinhas())
        return QVariant();
    const QStringList& linha = (*m_pLinhas)[static_cast<size_t>(index.row())];
    // A row with fewer texts than there are headings shows empty cells at its end.
    return index.column() < linha.size() ? linha[index.column()] : QString();
}

QVariant CGridModelo::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section == GetNumLinhas() ? QStringLiteral("%1*").arg(section + 1)
                                         : QString::number(section + 1);
    return section < m_Cabecalhos.size() ? m_Cabecalhos[section] : QString();
}

Qt::ItemFlags CGridModelo::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= GetNumLinhas())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index);
}
