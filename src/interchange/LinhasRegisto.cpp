#include "interchange/LinhasRegisto.h"

#include "interchange/ImportXmlFile.h"
#include "interchange/XmlDocumento.h"

#include <vector>

namespace {

using Doc = CXmlDocumento;

qint64 Conta(xmlNodePtr elemento, const char* nome) {
    return static_cast<qint64>(Doc::Filhos(elemento, nome).size());
}

} // namespace

qint64 CLinhasRegisto::Aula(xmlNodePtr aula) {
    // The turns as the lesson's reader takes them: as many as announced and present, up to the
    // last division allowed, each with its students.
    const int turnos = CImportXmlFile::Numero(Doc::Texto(Doc::Filho(aula, "NumTurnos")));
    qint64 turmas = 0;
    int k = 0;
    for (xmlNodePtr turno = aula->children; turno; turno = turno->next) {
        if (!Doc::IsElemento(turno, "Turno"))
            continue;
        ++k;
        if (k > turnos || (turnos >= 2 ? k : 0) > CImportXmlFile::MaxDivisao ||
            !Doc::Filho(turno, "NumAlunos"))
            break;
        turmas += Conta(turno, "NomeTurma");
    }
    return turmas * (PorTurma + Conta(Doc::Filho(aula, "GrupoProfessores"), "CodigoProfessor"));
}

qint64 CLinhasRegisto::Plano(xmlNodePtr plano) {
    return Conta(plano, "DisciplinaDoPlano");
}

bool CLinhasRegisto::Verifica(xmlNodePtr raiz, QString& razao) {
    // Every element once: the records are looked for wherever the readers would find them.
    return Doc::PercorreElementos(raiz, [&](xmlNodePtr no) {
        qint64 linhas = 0;
        if (Doc::IsElemento(no, "Aula"))
            linhas = Aula(no);
        else if (Doc::IsElemento(no, "PlanoCurricular"))
            linhas = Plano(no);
        if (linhas <= Maximo)
            return true;
        razao = QStringLiteral("O elemento %1 da linha %2 escreveria mais de %3 registos na base de dados.")
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(no->name)))
                    .arg(xmlGetLineNo(no))
                    .arg(Maximo);
        return false;
    });
}
