// Validates CycloneDX 1.5 JSON bills of materials with the CycloneDX
// library's strict JSON validator (its schema, with the SPDX licence ids).
// Prints one line per file and exits non-zero when any is invalid.
//   node validate_sbom.js FILE...
'use strict';
const fs = require('fs');
const { Spec, Validation } = require('@cyclonedx/cyclonedx-library');

async function main(files) {
  const validator = new Validation.JsonStrictValidator(Spec.Version.v1dot5);
  let invalid = 0;
  for (const file of files) {
    const errors = await validator.validate(fs.readFileSync(file, 'utf8'));
    if (errors === null) {
      console.log(`valid: ${file}`);
    } else {
      invalid += 1;
      console.log(`INVALID: ${file}: ${JSON.stringify(errors, null, 1)}`);
    }
  }
  return invalid === 0 && files.length > 0 ? 0 : 1;
}

main(process.argv.slice(2)).then((status) => process.exit(status), (error) => {
  console.error(error);
  process.exit(1);
});
