#pragma once

#include <QString>

// What a Flash graphic offers the template loader: its set-variable call.
class TemplateVariableSink {
public:
    virtual ~TemplateVariableSink() = default;
    virtual void SetVariable(const QString &name, const QString &value) = 0;
};

// Sets "txtline1" to "txtline99" of the graphic from records 2 to 100 of its template (the
// Flash file's name less its last four characters, plus ".tpl", in "images\templates" of the
// data folder). A missing template sets nothing and is not created; a file of at most half a
// record sets nothing; records past a short file's end are empty lines. Throws
// platform::RuntimeError for a name shorter than four characters (5) or a template that cannot
// be read.
void LoadSWFTemplate(const QString &swfName, TemplateVariableSink &flash);
