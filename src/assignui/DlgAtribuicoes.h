#pragma once

#include <QDialog>

#include <vector>

class CLink;
class CTriStateTreeCtrl;
class Professor;
class ProfessorHorario;
class QTabWidget;
class QTreeWidgetItem;
class TabHora;
class Turma;

// "Atribuição de Turmas e Docentes:": in multi-user work, the classes and teachers whose
// assignments the user is going to edit. A class another user holds, and a teacher of such a
// class, cannot be chosen. Checking a class checks its teachers (unchecking it unchecks those who
// teach no other class still checked or held). It writes nothing and holds no lock: after OK the
// caller reads the chosen classes and teachers.
class CDlgAtribuicoes : public QDialog {
    Q_OBJECT
public:
    CDlgAtribuicoes(TabHora* tab, CLink* link, QWidget* parent = nullptr);

    // The checked classes in tree order, and every checked teacher (also one under an unchecked
    // group), in tree order.
    void accept() override;

    const std::vector<Turma*>& GetTurmas() const { return m_Turmas; }
    const std::vector<Professor*>& GetProfessores() const { return m_Professores; }

    QTabWidget* GetSeparadores() const { return m_pSeparadores; }
    CTriStateTreeCtrl* GetArvoreTurmas() const { return m_pTurmas; }
    CTriStateTreeCtrl* GetArvoreDocentes() const { return m_pDocentes; }

private:
    void PreencheDocentes();
    void PreencheTurmas();
    // Whether another user holds the class; a failed request holds nothing.
    bool IsTurmaOcupada(const QString& sigla) const;
    bool IsDocenteBloqueado(const ProfessorHorario* professor) const;
    QTreeWidgetItem* ItemDocente(Professor* professor, bool bloqueado, QTreeWidgetItem* grupo);
    // The teacher items: roots without children and the children of groups.
    std::vector<QTreeWidgetItem*> ItensDocentes() const;
    void TurmaAlterada(QTreeWidgetItem* item, int estado);
    void DocenteAlterado(QTreeWidgetItem* item, int estado);

    TabHora* m_pTabHora;
    CLink* m_pLink;
    QTabWidget* m_pSeparadores = nullptr;
    CTriStateTreeCtrl* m_pTurmas = nullptr;
    CTriStateTreeCtrl* m_pDocentes = nullptr;
    std::vector<Turma*> m_Turmas;
    std::vector<Professor*> m_Professores;
};
