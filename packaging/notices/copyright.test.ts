import { describe, expect, it } from "vitest";
import { type CompiledIn, compiledInParagraphs, licenseName } from "./copyright";
import { parseCopyright } from "./dep5";

// The shape of a header-only library's Debian copyright file.
const notice = parseCopyright(`Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: json

Files: *
Copyright: 2013-2022 Niels Lohmann
License: Expat

Files: include/json/detail/to_chars.hpp
Copyright: 2009 Florian Loitsch
License: Expat

Files: debian/*
Copyright: 2016 A Packager
License: GPL-2+

Files: tests/thirdparty/*
Copyright: University
License: U-OF-I-BSD-LIKE

License: Expat
 Permission is hereby granted
 .
 THE SOFTWARE IS PROVIDED "AS IS"

License: GPL-2+
 On Debian systems, see /usr/share/common-licenses/GPL-2.
`);

const lib: CompiledIn = {
  name: "json",
  version: "3.11.2",
  debianPackage: "json-dev",
  programs: ["a", "b"],
  notice,
};

describe("compiledInParagraphs", () => {
  it("keeps what covers the installed headers, under the library's name, and the licence texts they name", () => {
    const { files, licenses } = compiledInParagraphs(lib);
    expect(files.map((p) => p[0])).toEqual([
      ["Files", "json/*"],
      ["Files", "json/include/json/detail/to_chars.hpp"],
    ]);
    expect(files[0]).toContainEqual([
      "Comment",
      "json 3.11.2, compiled into a and b from the headers of Debian's json-dev, whose notice this is.",
    ]);
    expect(licenses).toEqual([
      [["License", 'Expat\nPermission is hereby granted\n\nTHE SOFTWARE IS PROVIDED "AS IS"']],
    ]);
  });

  it("refuses a notice that names a licence it does not give", () => {
    const withoutText = notice.filter(
      ([first]) => !(first![0] === "License" && first![1].startsWith("Expat")),
    );
    expect(() => compiledInParagraphs({ ...lib, notice: withoutText })).toThrow(
      /no text for the licence Expat/,
    );
  });
});

it.each([
  ["MIT", "MIT"],
  ["(MIT OR Apache-2.0)", "MIT or Apache-2.0"],
  ["GPL-2.0-or-later WITH Classpath-exception-2.0", "GPL-2.0-or-later with Classpath-exception-2.0"],
])("writes the licence %j as %j", (spdx, name) => {
  expect(licenseName(spdx)).toBe(name);
});
