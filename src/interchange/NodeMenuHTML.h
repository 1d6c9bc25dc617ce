#pragma once

#include <QString>

#include <vector>

class CSolucaoHorario;
class Professor;
class Sala;
class TemHorario;
class Turma;

// What the site's menu writes: the menu page's text, and the timetable pages it links to, each
// with its file name and the progress reached once it is written (1 to 100).
struct SMenuHTML {
    struct SPagina {
        TemHorario* horario;
        QString nome;
        int progresso;
    };
    QString html;
    std::vector<SPagina> paginas;
};

// A menu entry of one teacher, room or class: the weeks (solutions) in which it is exported, in
// term order and each once. It is written as an entry that unfolds into one link per week, each
// to that week's timetable page; a week without the entity's timetable has neither.
class NodeMenuHTML {
public:
    explicit NodeMenuHTML(CSolucaoHorario* solucao);
    NodeMenuHTML(const NodeMenuHTML&) = delete;
    NodeMenuHTML& operator=(const NodeMenuHTML&) = delete;
    virtual ~NodeMenuHTML() = default;

    // Puts a week before the first that it precedes (CSolucaoHorario::IsEpocaAnterior), or at
    // the end; nothing when it is there.
    void AddSolucao(CSolucaoHorario* solucao);
    const std::vector<CSolucaoHorario*>& GetSolucoes() const { return m_Solucoes; }
    // The label in the menu, which also places the entry among the others.
    virtual QString GetNome() const = 0;
    // Writes the entry with its item id: `inicio` is the share of the menu written before it and
    // `total` the number of entries that share the menu. Nothing for an entry without weeks.
    void Write(SMenuHTML& menu, const QString& id, double inicio, int total) const;

protected:
    // The opening line of the entry (its link that unfolds it); the teachers' and rooms' form.
    virtual QString LinhaEntrada(const QString& id, const QString& nome) const;
    // The entity's timetable in one week; null when the week has none.
    virtual TemHorario* FindHorario(const CSolucaoHorario& solucao) const = 0;
    // The page name's pattern ("turma_%1_%2_%3.html") and the entity's short identifier.
    virtual QString PadraoPagina() const = 0;
    virtual QString GetIdentificador() const = 0;

private:
    std::vector<CSolucaoHorario*> m_Solucoes;
};

// A teacher: labelled by full name, pages named by the teacher's code, found by number.
class NodeDocente : public NodeMenuHTML {
public:
    NodeDocente(Professor* professor, CSolucaoHorario* solucao);
    QString GetNome() const override;

protected:
    TemHorario* FindHorario(const CSolucaoHorario& solucao) const override;
    QString PadraoPagina() const override;
    QString GetIdentificador() const override;

private:
    Professor* m_pProfessor;
};

// A room: labelled, named and found by its sigla.
class NodeSala : public NodeMenuHTML {
public:
    NodeSala(Sala* sala, CSolucaoHorario* solucao);
    QString GetNome() const override;

protected:
    TemHorario* FindHorario(const CSolucaoHorario& solucao) const override;
    QString PadraoPagina() const override;
    QString GetIdentificador() const override;

private:
    Sala* m_pSala;
};

// A class: labelled, named and found by its sigla.
class NodeTurma : public NodeMenuHTML {
public:
    NodeTurma(Turma* turma, CSolucaoHorario* solucao);
    QString GetNome() const override;

protected:
    QString LinhaEntrada(const QString& id, const QString& nome) const override;
    TemHorario* FindHorario(const CSolucaoHorario& solucao) const override;
    QString PadraoPagina() const override;
    QString GetIdentificador() const override;

private:
    Turma* m_pTurma;
};
