#pragma once

#include "pickers/DlgMultiTree.h"

#include <QStringList>

#include <vector>

class CMultiTree;
class Professor;
class TabHora;

// The teacher picker: the teachers active in the current term, grouped by teacher group (those
// without a group at the root), less the numbers the caller leaves out. On OK the names and
// numbers receive the chosen teachers, a name only once (the first teacher's number).
class CDlgDocenteMultTree : public CDlgMultiTree {
    Q_OBJECT
public:
    // 'numeros' holds on entry the numbers not to offer and on OK the chosen ones.
    CDlgDocenteMultTree(QWidget* parent, TabHora* tabHora, const std::vector<Professor*>& professores,
                        std::vector<unsigned>* numeros, QStringList* nomes, bool single);
    // Offers the data store's teachers.
    CDlgDocenteMultTree(QWidget* parent, TabHora* tabHora, std::vector<unsigned>* numeros, QStringList* nomes,
                        bool single);

    void OnOK() override;

    // Fills the tree: the group codes of the teachers' groups in ascending order (image 0), then
    // the teachers without a group by name (image 2), then each grouped teacher under its group,
    // the group's children kept in name order. Each teacher's item carries its number.
    static void PreencheArvore(CMultiTree* tree, const std::vector<Professor*>& professores);

private:
    TabHora* m_pTabHora;
    std::vector<Professor*> m_Oferecidos;
    std::vector<unsigned>* m_pNumeros;
    QStringList* m_pNomes;
};
