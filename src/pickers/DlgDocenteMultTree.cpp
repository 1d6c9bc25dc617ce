/*
 * Offers teachers in a tree and returns the chosen names and numbers. The constructor drops null,
 * inactive and already listed teachers and keeps the rest in m_Oferecidos, from which
 * PreencheArvore builds the tree. The number vector works both ways: on entry it names the
 * teachers to leave out, and OnOK replaces its content with the numbers chosen.
 */
#include "pickers/DlgDocenteMultTree.h"

#include "controls/MultiTree.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "store/TabHora.h"

#include <QCollator>
#include <QLocale>
#include <QStandardItem>

#include <algorithm>

namespace {
// The pointers are borrowed from the store's smart pointers, so they are good only while the store
// keeps its teachers.
std::vector<Professor*> TodosProfessores(TabHora* tabHora) {
    std::vector<Professor*> lista;
    if (tabHora)
        for (const auto& p : tabHora->GetProfessores())
            if (p)
                lista.push_back(p.get());
    return lista;
}
} // namespace

CDlgDocenteMultTree::CDlgDocenteMultTree(QWidget* parent, TabHora* tabHora,
                                         const std::vector<Professor*>& professores,
                                         std::vector<unsigned>* numeros, QStringList* nomes, bool single)
    : CDlgMultiTree(parent, single), m_pTabHora(tabHora), m_pNumeros(numeros), m_pNomes(nomes) {
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    for (Professor* p : professores) {
        if (!p || !p->IsActiveInEpoca(epoca))
            continue;
        const unsigned numero = static_cast<unsigned>(p->GetNumero());
        // With 4 and 7 in the vector, teacher 7 is skipped and teacher 9 is offered.
        if (numeros && std::find(numeros->begin(), numeros->end(), numero) != numeros->end())
            continue;
        m_Oferecidos.push_back(p);
    }
    SetImagens(203, 204, 282);
    PreencheArvore(GetTree(), m_Oferecidos);
}

CDlgDocenteMultTree::CDlgDocenteMultTree(QWidget* parent, TabHora* tabHora, std::vector<unsigned>* numeros,
                                         QStringList* nomes, bool single)
    : CDlgDocenteMultTree(parent, tabHora, TodosProfessores(tabHora), numeros, nomes, single) {}

void CDlgDocenteMultTree::PreencheArvore(CMultiTree* tree, const std::vector<Professor*>& professores) {
    QStringList grupos;
    std::vector<Professor*> semGrupo;
    for (Professor* p : professores) {
        if (p->GetGrupo()) {
            if (!grupos.contains(p->GetGrupo()->GetCodigo()))
                grupos << p->GetGrupo()->GetCodigo();
        } else {
            semGrupo.push_back(p);
        }
    }
    // Codes compare by character value, so "Z" comes before "a"; the names below follow the
    // Portuguese collation instead.
    std::sort(grupos.begin(), grupos.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Portugal)};
    std::stable_sort(semGrupo.begin(), semGrupo.end(), [&](const Professor* a, const Professor* b) {
        return collator.compare(a->GetNome(), b->GetNome()) < 0;
    });
    for (const QString& g : grupos)
        tree->InsereItem(nullptr, g, 0);
    for (Professor* p : semGrupo)
        tree->InsereItem(nullptr, p->GetNome(), 2, p->GetNumero());
    // Members go in last, because ProcuraRaiz can find a group only once its root has been
    // inserted.
    for (Professor* p : professores) {
        if (!p->GetGrupo())
            continue;
        if (QStandardItem* grupo = tree->ProcuraRaiz(p->GetGrupo()->GetCodigo())) {
            tree->InsereItem(grupo, p->GetNome(), 2, p->GetNumero());
            tree->OrdenaFilhos(grupo);
        }
    }
}

void CDlgDocenteMultTree::OnOK() {
    QStringList nomes;
    std::vector<unsigned> numeros;
    for (QStandardItem* item : GetTree()->ItensEscolhidos()) {
        if (nomes.contains(item->text()))
            continue;
        // Both lists grow together, so entry i of each belongs to the same teacher.
        nomes << item->text();
        numeros.push_back(static_cast<unsigned>(item->data(CMultiTree::DadosRole).toLongLong()));
    }
    // Either pointer may be null. With nothing chosen the outputs are emptied, and the answer is
    // still IDOK.
    if (m_pNomes)
        *m_pNomes = nomes;
    if (m_pNumeros)
        *m_pNumeros = numeros;
    done(IDOK);
}
