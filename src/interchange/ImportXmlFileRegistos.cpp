// The XML reader's writers of the school's reference records (NONIO): rooms and room types,
// subjects, teachers with their categories and groups, courses. Each finds its record by its key
// (case ignored, as the database's text keys are), creates or updates it, and keeps the store's
// arrays in step.
#include "interchange/ImportXmlFile.h"

#include "db/ADOException.h"
#include "db/DbUtil.h"
#include "db/tables/CategSet.h"
#include "db/tables/CursoSet.h"
#include "db/tables/DiscSet.h"
#include "db/tables/DocenteSet.h"
#include "db/tables/GrupoDocSet.h"
#include "db/tables/SalaSet.h"
#include "db/tables/TipoSalaSet.h"
#include "interchange/MemoriaImportacao.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <set>

// Rooms ----------------------------------------------------------------------------------------

bool CImportXmlFile::ImportSala(QString sigla, QString codigo, int capacidade, QString caracteristicas,
                                QString nome, std::vector<BugData>& erros) {
    // The room's type is settled first, because a new room needs both the type's sigla for its row
    // and the TSala object for memory. A room is identified by its code, not by its sigla. An
    // unknown code creates row, object and timetable; for a known code only the capacity is taken,
    // and the stored sigla and type stay as they are.
    sigla = sigla.trimmed();
    codigo = codigo.trimmed();
    caracteristicas = caracteristicas.trimmed();
    const QString tipo = ImportTipoSala(caracteristicas, erros);
    // An empty sigla is how ImportTipoSala signals failure. It has already added its own entry
    // under the room type, so one failure leaves two entries in erros: one for the type and one
    // for the room that could not be imported.
    if (tipo.isEmpty()) {
        const QString erro =
            QStringLiteral("Erro na importação da sala %1. Impossivel atribuir tipo de sala.")
                .arg(nome.trimmed());
        Acrescenta(erros, QStringLiteral("Sala %1:").arg(codigo), erro);
        Log(erro);
        return false;
    }
    // ImportTipoSala answers from the database, while the room object needs the type from the
    // store's memory. The two are separate lookups, so a type found in the table can still be
    // missing here, and the room is then refused before anything of it is written.
    TSala* tipoSala = m_pTab->GetTipoSala(tipo);
    if (!tipoSala) {
        const QString erro = QStringLiteral("Erro na importação da sala %1. Não existe tipo de sala %2.")
                                 .arg(nome.trimmed(), tipo);
        Acrescenta(erros, QStringLiteral("Sala %1:").arg(codigo), erro);
        Log(erro);
        return false;
    }
    try {
        // The room of that code, found in memory: the code has no index of its own.
        const QString siglaRegisto = SalaPorCodigo(codigo);
        CSalaSet rs(BD());
        // An empty sigla means that no known room has this code, so the room is new.
        if (siglaRegisto.isEmpty()) {
            rs.AddNew();
            rs.m_Sigla = sigla;
            rs.m_Codigo = codigo;
            rs.m_Capacidade = capacidade;
            rs.m_Tipo = tipo;
            rs.Update();
            // The index learns the new code only after Update has succeeded. A second entry with
            // the same code later in the import then finds this room and takes the update branch
            // instead of adding a duplicate.
            m_SalasPorCodigo.Guarda(codigo, sigla);
            Sala* sala = Junta(m_pTab->ListaSalas(),
                               std::make_unique<Sala>(sigla, tipoSala, capacidade, nullptr, nullptr, codigo));
            // The new room gets its timetable in the open solution, whatever the target term.
            if (CSolucaoHorario* solucao = m_pTab->GetSolucao()) {
                // The grid takes its number of days and hours from m_pEpoca, so that pointer must
                // be set whenever a solution is open. The timetable's lines are loaded before it
                // joins the solution, and m_pMemoria, when there is one, is told last, once the
                // room is in place.
                auto* horario =
                    new SalaHorario(solucao, sala, m_pEpoca->GetNumero_Dias(), m_pEpoca->GetNumero_Horas());
                m_pTab->CarregaLinhasSala(horario);
                solucao->AddSala(horario);
                if (m_pMemoria)
                    m_pMemoria->SalaAcrescentada(solucao, horario);
            }
        } else {
            // The room's row, by its key.
            rs.SetFilter(QStringLiteral("Sigla=?"), {siglaRegisto});
            rs.Open();
            if (!rs.IsEof()) {
                // Only the capacity is assigned between Edit and Update. If Update throws, control
                // leaves for the handler before the object in memory is touched, so memory does
                // not run ahead of the table.
                rs.Edit();
                rs.m_Capacidade = capacidade;
                rs.Update();
            }
            if (Sala* sala = SalaDaSigla(siglaRegisto)) {
                // Altera is called before the setter, while the object still holds its old values;
                // the same order is kept for subjects, teachers and courses. Set replaces the
                // whole group of fields, so the unchanged ones are passed back from the object's
                // own getters.
                Altera(sala);
                sala->Set(sala->GetSigla(), sala->GetTipo(), capacidade, sala->GetEpocaInicio(),
                          sala->GetEpocaFim(), sala->GetCodigo());
            }
        }
        return true;
    } catch (const CADOException& e) {
        // Only database errors are turned into an entry in erros and a false result. Any other
        // exception passes through to the caller.
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Sala %1:").arg(codigo),
                   QStringLiteral("Erro na importação da sala %1. %2").arg(codigo, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportSala(): %s.", e.GetErrorMessage());
        return false;
    }
}

// Finds a room type by its description and returns its sigla, creating the type when no row
// matches. An empty result means failure, and the reason is then already in erros. An empty
// description is not refused: it is looked up and created like any other text.
QString CImportXmlFile::ImportTipoSala(QString caracteristicas, std::vector<BugData>& erros) {
    const QString texto = caracteristicas.trimmed();
    try {
        CTipoSalaSet rs(BD());
        rs.SetFilter(QStringLiteral("Descricao=?"), {texto});
        rs.Open();
        if (!rs.IsEof())
            return rs.m_Sigla;
        // FindNewSigla scans the table through a recordset of its own, so the filtered one opened
        // here is left undisturbed and can still be used for AddNew.
        const QString sigla = FindNewSigla(3);
        if (sigla.isEmpty()) {
            const QString erro =
                QStringLiteral("Erro na importação do tipo de sala: %1. Impossivel atribuir nova sigla.")
                    .arg(texto);
            Acrescenta(erros, QStringLiteral("Tipo de Sala %1:").arg(texto), erro);
            Log(erro);
            return QString();
        }
        rs.AddNew();
        rs.m_Sigla = sigla;
        rs.m_Descricao = texto;
        rs.Update();
        // The object joins the store's list after the row is written, which lets ImportSala find
        // the new type through GetTipoSala straight after this call.
        Junta(m_pTab->ListaTiposSala(), std::make_unique<TSala>(sigla, texto));
        return sigla;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        const QString erro =
            QStringLiteral("Erro na importação do tipo de sala: %1. %2").arg(texto, e.GetErrorMessage());
        Acrescenta(erros, QStringLiteral("Tipo de Sala %1:").arg(texto), erro);
        Log(erro);
        return QString();
    }
}

// Builds an unused sigla from a prefix and a number: tipo 2 is for categories and 3 for room
// types, and any other value gives an empty string. It only proposes the sigla and reserves
// nothing, so the caller must write its row before asking again or it would get the same one.
QString CImportXmlFile::FindNewSigla(int tipo) {
    if (tipo != 2 && tipo != 3)
        return QString();
    const QString prefixo = tipo == 2 ? QStringLiteral("CAT_") : QStringLiteral("TIPO_");
    // The highest number in use, not the first gap. With TIPO_1 and TIPO_7 in the table the result
    // is TIPO_8, and the numbers 2 to 6 stay unused. With no matching sigla it remains 0 and the
    // first one given is TIPO_1.
    long long maior = 0;
    try {
        // Both tables: the sigla is the first column read.
        auto procura = [&](const QString& sigla) {
            // Siglas compare without regard to case: "cat_5" holds the number 5 as well.
            if (sigla.size() > prefixo.size() && sigla.startsWith(prefixo, Qt::CaseInsensitive))
                maior = std::max<long long>(maior, Numero(sigla.mid(prefixo.size())));
        };
        if (tipo == 2) {
            CCategSet rs(BD());
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                procura(rs.m_Sigla);
        } else {
            CTipoSalaSet rs(BD());
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                procura(rs.m_Sigla);
        }
    } catch (const CADOException& e) {
        // A read that breaks off gives an empty string rather than the maximum reached so far,
        // since a row not yet read could already hold the next number.
        VerificaTransaccao(e);
        Log("CImportXmlFile::FindNewSigla(): %s.", e.GetErrorMessage());
        return QString();
    }
    return prefixo + QString::number(maior + 1);
}

// Subjects -------------------------------------------------------------------------------------

bool CImportXmlFile::ImportDisciplina(QString sigla, QString codigo, QString nome,
                                      std::vector<BugData>& erros) {
    // A subject is identified by its sigla, unlike a room, and its code and name are overwritten
    // by the imported ones. The sigla is trimmed before the test for emptiness, so one made only
    // of spaces counts as missing.
    sigla = sigla.trimmed();
    codigo = codigo.trimmed();
    nome = nome.trimmed();
    // A subject without a sigla could be neither shown nor chosen anywhere: only its code is
    // mapped.
    if (sigla.isEmpty()) {
        const QString erro =
            QStringLiteral("Erro na importação da disciplina com o código %1. Disciplina sem sigla.")
                .arg(codigo);
        AcrescentaUnica(erros, QStringLiteral("Disciplina %1:").arg(codigo), erro);
        Log(erro);
        return false;
    }
    try {
        // The subjects' codes change: their index is read again when next asked.
        m_DisciplinasPorCodigo.Esquece();
        CDiscSet rs(BD());
        rs.SetFilter(QStringLiteral("Sigla=?"), {sigla});
        rs.Open();
        if (rs.IsEof()) {
            rs.AddNew();
            rs.m_Sigla = sigla;
            rs.m_Codigo = codigo;
            rs.m_Nome = nome;
            // The import brings only sigla, code and name. The other columns get neutral values,
            // and the object built below starts equally bare, with zero hours and no room types or
            // terms.
            rs.m_Epoca_Inicio = 0;
            rs.m_Aulas_Teoricas = 0;
            rs.m_Aulas_Praticas = 0;
            for (COrvoField<QString>* tipo :
                 {&rs.m_Tipo_Sala_Teorica, &rs.m_Tipo_Sala_Pratica, &rs.m_Tipo_Sala_Teorica_Pratica,
                  &rs.m_Tipo_Sala_Laboratorio, &rs.m_Tipo_Sala_Seminario, &rs.m_Tipo_Sala_Estagio,
                  &rs.m_Tipo_Sala_Tutorial, &rs.m_Tipo_Sala_Campo})
                *tipo = QString();
            rs.Update();
            Junta(m_pTab->ListaDisciplinas(),
                  std::make_unique<Disciplina>(sigla, nome, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, codigo));
        } else {
            // The stored sigla may differ in case from the imported one: "mat" finds the row
            // "MAT". The object is looked up by the stored spelling, and neither the row nor the
            // object has its sigla changed.
            const QString siglaRegisto = rs.m_Sigla;
            rs.Edit();
            rs.m_Codigo = codigo;
            rs.m_Nome = nome;
            rs.Update();
            if (Disciplina* d = DisciplinaDaSigla(siglaRegisto)) {
                // Hours, room types and terms are read back from the object and passed in again,
                // so that data entered by other means survives a repeated import.
                Altera(d);
                d->SetDados(d->GetSigla(), nome, d->GetTeorica(), d->GetPratica(), d->GetTipoTeorica(),
                            d->GetTipoPratica(), d->GetTipoTeoricaPratica(), d->GetTipoLaboratorio(),
                            d->GetEpocaInicio(), d->GetEpocaFim(), codigo);
            }
        }
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Disciplina %1:").arg(sigla),
                   QStringLiteral("Erro na importação da disciplina com o código %1. %2")
                       .arg(codigo, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportDisciplina(): %s.", e.GetErrorMessage());
        return false;
    }
}

// Teachers -------------------------------------------------------------------------------------

bool CImportXmlFile::ImportDocente(QString codigo, QString nome, QString categoria, QString grupo,
                                   std::vector<BugData>& erros) {
    // Category and group are resolved before the teacher, because the teacher's row refers to
    // both. Each step may add a record of its own, so importing one teacher can write to three
    // tables. The teacher is then looked up by code.
    const QString siglaCategoria = ImportCategoria(categoria, erros);
    if (siglaCategoria.isEmpty()) {
        const QString erro =
            QStringLiteral("Erro na importação do Docente %1. Impossivel atribuir categoria.").arg(nome);
        Acrescenta(erros, QStringLiteral("Docente %1:").arg(codigo), erro);
        Log(erro);
        return false;
    }
    const int idGrupo = ImportGrupoDocentes(grupo, erros);
    // Zero is the failure value of ImportGrupoDocentes, since group numbers handed out there start
    // at 1. Not every failure there adds an entry to erros, so the one added here may be the only
    // report.
    if (idGrupo == 0) {
        const QString erro =
            QStringLiteral("Erro na importação do Docente %1. Impossivel atribuir grupo de docentes.")
                .arg(nome);
        Acrescenta(erros, QStringLiteral("Docente %1:").arg(codigo), erro);
        Log(erro);
        return false;
    }
    codigo = codigo.trimmed();
    nome = nome.trimmed();
    try {
        CDocenteSet rs(BD());
        rs.SetFilter(QStringLiteral("Codigo=?"), {codigo});
        rs.Open();
        Categ* categ = m_pTab->GetCategoria(siglaCategoria);
        CGrupoDoc* grupoDoc = m_pTab->GetGrupoDocentes(idGrupo);
        if (rs.IsEof()) {
            const int numero = GetFirstFreeNumber(BD(), QStringLiteral("Docentes"), QStringLiteral("Numero"));
            if (numero < 1)
                return false;
            rs.AddNew();
            rs.m_Numero = numero;
            rs.m_Codigo = codigo;
            rs.m_Grau_Academico = QString();
            rs.m_Email = QString();
            rs.m_Creditos = 0.0;
            rs.m_Numero_Horas_Contratadas = 0.0;
            rs.m_Epoca_Inicio = 0;
            rs.m_Epoca_Final = 0;
            rs.m_Nome = nome;
            rs.m_Categoria = siglaCategoria;
            // When the store holds no object for the group, 0 is written instead of its number, so
            // the row and the object agree that the teacher has no group.
            rs.m_IDGrupo = grupoDoc ? idGrupo : 0;
            rs.Update();
            Junta(m_pTab->ListaProfessores(),
                  std::make_unique<Professor>(numero, codigo, nome, QString(), categ, 0.0, nullptr, nullptr,
                                              0.0, grupoDoc, QString()));
        } else {
            // Key and code are copied from the row before Edit. The teacher in memory is found by
            // number, not by code, and keeps the stored spelling of the code: if "ab1" matched the
            // row "AB1", both row and object stay "AB1".
            const int numero = rs.m_Numero;
            const QString codigoRegisto = rs.m_Codigo;
            rs.Edit();
            rs.m_Nome = nome;
            rs.m_Categoria = siglaCategoria;
            rs.m_IDGrupo = grupoDoc ? idGrupo : 0;
            rs.Update();
            if (Professor* p = m_pTab->GetProfessor(numero)) {
                Altera(p);
                // Only name, category and group come from the import. Degree, contracted hours,
                // terms, credits and e-mail are handed back unchanged.
                p->Set(codigoRegisto, nome, p->GetGrauAcademico(), categ, p->GetHorasContratadas(),
                       p->GetEpocaInicio(), p->GetEpocaFim(), p->GetCreditos(), grupoDoc, p->GetEmail());
            }
        }
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Docente %1:").arg(codigo),
                   QStringLiteral("Erro na importação do docente %1. %2").arg(nome, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportDocente(): %s.", e.GetErrorMessage());
        return false;
    }
}

// Works as ImportTipoSala does, for categories: match by description, otherwise create with the
// next CAT_ number. The result is the sigla, or an empty string on failure with the reason already
// in erros.
QString CImportXmlFile::ImportCategoria(QString texto, std::vector<BugData>& erros) {
    texto = texto.trimmed();
    try {
        CCategSet rs(BD());
        rs.SetFilter(QStringLiteral("Descricao=?"), {texto});
        rs.Open();
        if (!rs.IsEof())
            return rs.m_Sigla;
        const QString sigla = FindNewSigla(2);
        if (sigla.isEmpty()) {
            const QString erro =
                QStringLiteral("Erro na importação da Categoria: %1. Impossivel atribuir nova sigla.")
                    .arg(texto);
            Acrescenta(erros, QStringLiteral("Categoria %1:").arg(texto), erro);
            Log(erro);
            return QString();
        }
        rs.AddNew();
        rs.m_Sigla = sigla;
        rs.m_Descricao = texto;
        // The import gives no hour limits for a category, so both start at 0 in the row and in the
        // object alike.
        rs.m_Max_Horas_Dia = 0.0;
        rs.m_Numero_Max_Horas = 0.0;
        rs.Update();
        Junta(m_pTab->ListaCategorias(), std::make_unique<Categ>(sigla, texto, 0.0, 0.0));
        return sigla;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        const QString erro =
            QStringLiteral("Erro na importação da Categoria: %1. %2.").arg(texto, e.GetErrorMessage());
        Acrescenta(erros, QStringLiteral("Categoria %1:").arg(texto), erro);
        Log(erro);
        return QString();
    }
}

// Groups are matched by their code and identified by number, so the result is an IDGrupo, with 0
// for failure. An existing group is returned untouched.
int CImportXmlFile::ImportGrupoDocentes(QString texto, std::vector<BugData>& erros) {
    texto = texto.trimmed();
    try {
        CGrupoDocSet rs(BD());
        rs.SetFilter(QStringLiteral("CodigoGrupo=?"), {texto});
        rs.Open();
        if (!rs.IsEof())
            return rs.m_IDGrupo;
        const int numero =
            GetFirstFreeNumber(BD(), QStringLiteral("GrupoDocentes"), QStringLiteral("IDGrupo"));
        if (numero < 1)
            return 0;
        rs.AddNew();
        rs.m_IDGrupo = numero;
        rs.m_CodigoGrupo = texto;
        // Only one text arrives for a group, so it serves as both code and description, in the
        // table and in memory.
        rs.m_Descricao = texto;
        rs.Update();
        Junta(m_pTab->ListaGruposDocentes(), std::make_unique<CGrupoDoc>(numero, texto, texto));
        return numero;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        const QString erro = QStringLiteral("Erro na importação do Grupo de Docentes: %1. %2.")
                                 .arg(texto, e.GetErrorMessage());
        Acrescenta(erros, QStringLiteral("Grupo de docentes %1:").arg(texto), erro);
        Log(erro);
        return 0;
    }
}

// Courses --------------------------------------------------------------------------------------

bool CImportXmlFile::ImportCurso(QString sigla, QString codigo, QString nome, std::vector<BugData>& erros) {
    sigla = sigla.trimmed();
    codigo = codigo.trimmed();
    // The name is cut to the width of its column before anything uses it, so the row and the
    // object in memory receive the same text.
    nome = Corta(nome.trimmed(), Largura("Cursos", "Designacao"));
    try {
        CCursoSet rs(BD());
        // A course may be recognised by either key, so one whose sigla or code has changed since
        // the last import is still found by the other.
        rs.SetFilter(QStringLiteral("Sigla=? OR CodigoXml=?"), {sigla, codigo});
        std::set<int> encontrados;
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            encontrados.insert(rs.m_Codigo);
        // The set holds course numbers, so a course matching on both keys counts once. If the
        // sigla belongs to course 3 and the code to course 8, the set is {3, 8} and the import is
        // refused before any write.
        if (encontrados.size() > 1) {
            // The sigla names one course and the code another: changing both would give them one
            // sigla and one code.
            const QString erro =
                QStringLiteral(
                    "Erro na importação do curso %1. Sigla e código pertencem a cursos diferentes.")
                    .arg(nome);
            Acrescenta(erros, QStringLiteral("Curso %1:").arg(codigo), erro);
            Log(erro);
            return false;
        }
        if (encontrados.empty()) {
            const int numero = GetFirstFreeNumber(BD(), QStringLiteral("Cursos"), QStringLiteral("Codigo"));
            if (numero < 1)
                return true;
            rs.AddNew();
            rs.m_Codigo = numero;
            rs.m_Sigla = sigla;
            rs.m_CodigoXml = codigo;
            rs.m_Designacao = nome;
            rs.Update();
            Junta(m_pTab->ListaCursos(), std::make_unique<CCurso>(numero, sigla, nome, codigo));
        } else {
            rs.Edit();
            rs.m_Sigla = sigla;
            rs.m_CodigoXml = codigo;
            rs.m_Designacao = nome;
            rs.Update();
            // The set holds exactly one number at this point, as the empty and the larger cases
            // have been dealt with above. The course in memory is found by that number, which does
            // not change when its sigla or code does.
            if (CCurso* curso = m_pTab->GetCurso(*encontrados.begin())) {
                Altera(curso);
                curso->Set(sigla, nome, codigo);
            }
        }
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Curso %1:").arg(codigo),
                   QStringLiteral("Erro na importação do curso %1. %2").arg(nome, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportCurso(): %s.", e.GetErrorMessage());
        return false;
    }
}
