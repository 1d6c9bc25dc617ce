<?xml version="1.0" encoding="UTF-8"?>
<!-- The lesson documents for SiGES-DIGITALIS and NONIO as they are built, written in
     ISO-8859-15 with a standalone declaration. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-15" standalone="yes"/>
  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
